// What the glTF and OBJ readers make of a file before it becomes framework
// elements: materials, geometries of drawable sets, and a graph of nodes.
#ifndef VELMOR_IMPORT_MESHSCENE_HXX
#define VELMOR_IMPORT_MESHSCENE_HXX

#include "Affine.hxx"

#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_Point.hxx>
#include <velmor/ModelData_Texture.hxx>
#include <velmor/ModelData_XY.hxx>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// How a set looks: its colour (display values; alpha 0 is invisible) and
/// base-colour texture.
struct MeshMaterial {
    std::optional<ModelData_Color> color;
    /// Null when the material has none, or its image could not be used.
    ModelData_Texture texture;
};

/// Triangles, line segments or points sharing one material.
struct MeshSet {
    enum class Kind { Triangles, Lines, Points };
    Kind kind = Kind::Triangles;
    std::vector<ModelData_Point> points;
    /// Three per triangle (counter-clockwise seen from outside), two per
    /// segment, none for points (every point is drawn).
    std::vector<std::uint32_t> indices;
    /// Each empty, or one per point.
    std::vector<ModelData_Direction> normals;
    std::vector<ModelData_XY> textureCoordinates;
    std::vector<ModelData_Color> pointColors;
    /// Index into MeshScene::materials; none for the default look.
    std::optional<std::size_t> material;
};

/// A glTF mesh, or an OBJ object or group.
struct MeshGeometry {
    std::string name;
    std::vector<MeshSet> sets;
};

/// A glTF node: a placement, maybe a geometry, maybe children.
struct MeshNode {
    std::string name;
    Affine placement;
    std::optional<std::size_t> geometry;
    std::vector<std::size_t> children;
};

/// A whole file, in its own units and axes: rootPlacement turns them into
/// the model's millimetres, +Z up.
struct MeshScene {
    std::vector<MeshMaterial> materials;
    std::vector<MeshGeometry> geometries;
    std::vector<MeshNode> nodes;
    /// The nodes drawn, each placed by rootPlacement times its own.
    std::vector<std::size_t> roots;
    Affine rootPlacement;
};

} // namespace velmor::internal

#endif
