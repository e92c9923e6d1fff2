// The meshes of a glTF file: each primitive (any mode, plain, quantized or
// Draco-compressed) becomes a set of triangles, line segments or points.
#ifndef VELMOR_IMPORT_GLTFMESHES_HXX
#define VELMOR_IMPORT_GLTFMESHES_HXX

#include "GltfAccessors.hxx"
#include "GltfMaterials.hxx"
#include "MeshScene.hxx"

#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

class GltfMeshes {
public:
    /// materials: every material of the file (none when colours are not
    /// read: then primitives keep the default look).
    GltfMeshes(const Json& root, GltfAccessors& accessors, GltfBuffers& buffers,
               const std::vector<GltfMaterial>& materials, std::vector<std::string>& warnings);

    /// Mesh index, or why the file cannot be read (a broken accessor, an
    /// index past the vertices). A primitive that cannot be drawn (no
    /// positions, an unknown mode, points that are not numbers) is left out
    /// with a warning.
    std::optional<std::string> Read(std::uint64_t index, MeshGeometry& out);

private:
    std::optional<std::string> ReadPrimitive(const Json& primitive, const std::string& what,
                                             MeshGeometry& out);

    const Json& myRoot;
    GltfAccessors& myAccessors;
    GltfBuffers& myBuffers;
    const std::vector<GltfMaterial>& myMaterials;
    std::vector<std::string>& myWarnings;
};

} // namespace velmor::internal

#endif
