/*
 * Decodes the bytes of a Draco-compressed primitive with the Draco library and reads points,
 * triangles and attributes out of the result. Decode() must succeed before the other methods are
 * used. It stores a point cloud or a mesh in myGeometry, and IsMesh() and Triangles() tell the two
 * apart by dynamic_cast. Attribute() turns one attribute into count x components floats.
 */
#include "GltfDraco.hxx"

#include <draco/compression/decode.h>
#include <draco/mesh/mesh.h>

#include <limits>

namespace velmor::internal {

// The special members are defined here, where draco::PointCloud is a complete type.
// std::unique_ptr needs the full type to destroy it, and the header only declares it.
DracoGeometry::DracoGeometry() = default;
DracoGeometry::~DracoGeometry() = default;
DracoGeometry::DracoGeometry(DracoGeometry&&) noexcept = default;
DracoGeometry& DracoGeometry::operator=(DracoGeometry&&) noexcept = default;

std::optional<std::string> DracoGeometry::Decode(const ByteSpan& bytes) {
    draco::DecoderBuffer buffer;
    buffer.Init(reinterpret_cast<const char*>(bytes.data), static_cast<std::size_t>(bytes.size));
    draco::Decoder decoder;
    auto decoded = decoder.DecodePointCloudFromBuffer(&buffer);
    if (!decoded.ok()) {
        return "Draco data that cannot be decoded (" + decoded.status().error_msg_string() + ")";
    }
    myGeometry = std::move(decoded).value();
    // A decode that reports success but yields no geometry is still refused, so a successful
    // Decode leaves myGeometry set.
    if (myGeometry == nullptr) {
        return std::string("Draco data that cannot be decoded");
    }
    return std::nullopt;
}

std::uint64_t DracoGeometry::PointCount() const {
    return myGeometry ? myGeometry->num_points() : 0;
}

bool DracoGeometry::IsMesh() const {
    return dynamic_cast<const draco::Mesh*>(myGeometry.get()) != nullptr;
}

std::vector<std::uint32_t> DracoGeometry::Triangles() const {
    std::vector<std::uint32_t> indices;
    const auto* mesh = dynamic_cast<const draco::Mesh*>(myGeometry.get());
    // A point cloud has no faces and gives an empty list. A mesh with 2 faces gives 6 indices,
    // three per face in corner order.
    if (mesh == nullptr) {
        return indices;
    }
    indices.reserve(std::size_t(mesh->num_faces()) * 3);
    for (draco::FaceIndex f(0); f < mesh->num_faces(); ++f) {
        const draco::Mesh::Face& face = mesh->face(f);
        for (int corner = 0; corner < 3; ++corner) {
            indices.push_back(face[corner].value());
        }
    }
    return indices;
}

std::optional<std::string> DracoGeometry::Attribute(std::uint64_t uniqueId, unsigned components,
                                                    bool normalized,
                                                    std::vector<float>& out) const {
    // An id above the 32-bit range cannot name a Draco attribute and is reported as missing.
    const draco::PointAttribute* attribute =
        uniqueId <= std::numeric_limits<std::uint32_t>::max()
            ? myGeometry->GetAttributeByUniqueId(static_cast<std::uint32_t>(uniqueId))
            : nullptr;
    if (attribute == nullptr) {
        return "Draco data without the attribute " + std::to_string(uniqueId);
    }
    if (attribute->num_components() != components) {
        return "a Draco attribute of " + std::to_string(attribute->num_components()) +
               " components where its accessor declares " + std::to_string(components);
    }
    // Integers the encoder did not mark normalized are normalized as the
    // accessor says.
    double scale = 1.0;
    // Only 8- and 16-bit integers are scaled; for example, an unsigned byte of 128 becomes 128/255
    // ≈ 0.502. An attribute the encoder already marked normalized, or one of another type, keeps a
    // scale of 1.
    if (normalized && !attribute->normalized()) {
        switch (attribute->data_type()) {
        case draco::DT_UINT8:
            scale = 1.0 / 255.0;
            break;
        case draco::DT_INT8:
            scale = 1.0 / 127.0;
            break;
        case draco::DT_UINT16:
            scale = 1.0 / 65535.0;
            break;
        case draco::DT_INT16:
            scale = 1.0 / 32767.0;
            break;
        default:
            break;
        }
    }
    const std::uint64_t count = PointCount();
    // out is sized before the checks below, so on failure it holds zeros or partly filled values
    // and only the returned reason is meaningful.
    out.assign(static_cast<std::size_t>(count) * components, 0.0f);
    double value[4] = {};
    // With a non-identity map, every point index from 0 to count-1 must have an entry before
    // mapped_index is called for it.
    if (!attribute->is_mapping_identity() && attribute->indices_map_size() < count) {
        return std::string("a Draco attribute that does not cover every point");
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const draco::AttributeValueIndex at =
            attribute->mapped_index(draco::PointIndex(static_cast<std::uint32_t>(i)));
        if (at.value() >= attribute->size() ||
            !attribute->ConvertValue<double>(at, static_cast<std::int8_t>(components), value)) {
            return std::string("a Draco attribute whose values cannot be read");
        }
        for (unsigned c = 0; c < components; ++c) {
            out[static_cast<std::size_t>(i) * components + c] =
                static_cast<float>(scale == 1.0 ? value[c] : std::max(value[c] * scale, -1.0));
        }
    }
    return std::nullopt;
}

} // namespace velmor::internal
