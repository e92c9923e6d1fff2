#pragma once

#include "RenderMath.hxx"
#include "TextureImage.hxx"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmor::internal {

using RgbaColor = std::array<float, 4>;

/// Colour of faces that carry none of their own.
constexpr RgbaColor DefaultFaceColor{0.70f, 0.72f, 0.78f, 1.0f};
/// Colour of B-rep edges in the "shaded with edges" and wireframe modes, and
/// of mesh lines and points that carry no colour.
constexpr RgbaColor DefaultEdgeColor{0.08f, 0.08f, 0.10f, 1.0f};
/// Colour of annotation and drawing lines that carry none of their own.
constexpr RgbaColor DefaultLineColor{0.10f, 0.10f, 0.12f, 1.0f};

/// Triangles in a node's own coordinates. Normals, when present, are one per
/// point; without them each triangle is lit with its own (flat) normal.
/// Colours with an alpha below 1 make the triangles translucent.
struct TriangleSet {
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    /// One colour per point (optional), times `color` when set; inherited
    /// colours do not apply then.
    std::vector<RgbaColor> pointColors;
    /// Unset: the surface colour the scene graph passes down to the node,
    /// else DefaultFaceColor (white when textured).
    std::optional<RgbaColor> color;
    /// Texture coordinates, one per point (optional; the texture's own
    /// transform already applied).
    std::vector<std::array<float, 2>> texCoords;
    /// Multiplied in where there are texture coordinates; unset: the
    /// texture the scene graph passes down, if any.
    std::shared_ptr<const TextureImage> texture;
};

/// Polylines in a node's own coordinates.
struct PolylineSet {
    std::vector<std::vector<std::array<float, 3>>> polylines;
    /// Unset: the curve colour the scene graph passes down to the node, else
    /// DefaultEdgeColor for edges and DefaultLineColor for lines.
    std::optional<RgbaColor> color;
};

/// Indexed line segments of a mesh in a node's own coordinates, coloured
/// like triangles (point colours times `color`; `color`; the inherited
/// curve colour; DefaultEdgeColor).
struct SegmentSet {
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<std::uint32_t, 2>> segments;
    std::vector<RgbaColor> pointColors;
    std::optional<RgbaColor> color;
};

/// Lone points of a mesh, coloured like SegmentSet.
struct PointSet {
    std::vector<std::array<float, 3>> points;
    std::vector<RgbaColor> pointColors;
    std::optional<RgbaColor> color;
};

/// What scene-graph nodes pass on to the geometry below them, from the
/// appearances of model elements (nearest first; unset: none given).
struct InheritedColors {
    std::optional<RgbaColor> surface;
    std::optional<RgbaColor> curve;
    std::shared_ptr<const TextureImage> texture;
};

/// What a scene node draws by itself. Edges follow the display mode; lines
/// (annotations, drawing geometry), mesh segments and points are always
/// drawn.
struct NodeGeometry {
    std::vector<TriangleSet> faces;
    std::vector<PolylineSet> edges;
    std::vector<PolylineSet> lines;
    std::vector<SegmentSet> segments;
    std::vector<PointSet> points;

    bool IsEmpty() const {
        return faces.empty() && edges.empty() && lines.empty() && segments.empty() &&
               points.empty();
    }
};

/// Axis-aligned box; void until the first point is added.
struct Bounds {
    Vec3 min;
    Vec3 max;
    bool isVoid = true;

    void Add(const Vec3& p);
    void Add(const Bounds& other);
    Vec3 Center() const { return (min + max) * 0.5; }
    /// Radius of the sphere around the box.
    double Radius() const { return (max - min).Length() * 0.5; }
    std::array<Vec3, 8> Corners() const;
};

/// GPU-ready vertex of lit triangles (interleaved, 28 bytes).
struct ShadedVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
};

/// GPU-ready vertex of unlit line segments and points (interleaved, 16 bytes).
struct LineVertex {
    float position[3];
    std::uint8_t color[4];
};

/// Texture coordinates of one ShadedVertex.
struct TexCoord {
    float uv[2];
};

/// One placement of an instanced mesh: the rows of its node-to-world
/// transformation (a 3 x 4 matrix) and a colour the mesh's vertex colours
/// are multiplied by (white for meshes with colours of their own).
struct InstanceData {
    float rows[3][4];
    std::uint8_t color[4];
};

/// A slice of a RenderList drawn by one call: `count` indices (triangles)
/// or vertices (lines) from `first`, once in world coordinates when
/// `instanceCount` is 0, else once per instance of `instances[firstInstance
/// ...]`, and textured with `textures[texture]` unless it is NoTexture.
struct DrawRange {
    static constexpr std::uint32_t NoTexture = 0xFFFFFFFFu;

    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    std::uint32_t texture = NoTexture;
};

/// What a frame draws, counted: triangles of some area and not fully
/// transparent, segments of some length, points; every placement counts.
struct DrawnCounts {
    std::uint64_t triangles = 0;
    std::uint64_t segments = 0;
    std::uint64_t points = 0;

    bool IsNothing() const { return triangles == 0 && segments == 0 && points == 0; }
};

/// Everything one frame draws. Geometry placed once is in world coordinates;
/// a mesh placed many times is kept once in its own coordinates and drawn
/// once per instance. Lines are pairs of vertices (one segment each).
/// Triangles with an alpha below 1 (vertex colour or blended texture) are
/// listed apart, in world coordinates: they are blended over the rest,
/// farthest first.
struct RenderList {
    std::vector<ShadedVertex> triangleVertices;
    /// Empty when nothing is textured; else one per triangle vertex.
    std::vector<TexCoord> texCoords;
    std::vector<std::uint32_t> triangleIndices;
    std::vector<DrawRange> triangleRanges;
    std::vector<std::uint32_t> translucentIndices;
    std::vector<DrawRange> translucentRanges;
    std::vector<LineVertex> lineVertices;
    std::vector<DrawRange> lineRanges;
    std::vector<LineVertex> pointVertices;
    std::vector<InstanceData> instances;
    std::vector<std::shared_ptr<const TextureImage>> textures;
    Bounds bounds;
    DrawnCounts drawn;

    bool IsEmpty() const {
        return triangleIndices.empty() && translucentIndices.empty() && lineVertices.empty() &&
               pointVertices.empty();
    }
};

} // namespace velmor::internal
