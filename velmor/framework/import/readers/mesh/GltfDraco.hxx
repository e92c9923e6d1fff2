// Primitives compressed with Draco (KHR_draco_mesh_compression), decoded by
// the Draco library.
#ifndef VELMOR_IMPORT_GLTFDRACO_HXX
#define VELMOR_IMPORT_GLTFDRACO_HXX

#include "GltfBuffers.hxx"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace draco {
class PointCloud;
}

namespace velmor::internal {

/// One decoded Draco geometry: its points and attributes, and its
/// triangles when it is a mesh.
class DracoGeometry {
public:
    DracoGeometry();
    ~DracoGeometry();
    DracoGeometry(DracoGeometry&&) noexcept;
    DracoGeometry& operator=(DracoGeometry&&) noexcept;

    /// Decodes bytes; the reason when Draco cannot ("Draco data that cannot
    /// be decoded (<Draco's reason>)").
    std::optional<std::string> Decode(const ByteSpan& bytes);

    std::uint64_t PointCount() const;
    bool IsMesh() const;
    /// Three point indices per triangle.
    std::vector<std::uint32_t> Triangles() const;

    /// Values of the attribute with Draco id uniqueId, components per point
    /// (normalized integers mapped to 0..1 when normalized), or why not.
    std::optional<std::string> Attribute(std::uint64_t uniqueId, unsigned components,
                                         bool normalized, std::vector<float>& out) const;

private:
    std::unique_ptr<draco::PointCloud> myGeometry;
};

} // namespace velmor::internal

#endif
