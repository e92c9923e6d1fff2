// The accessors of a glTF file: typed arrays over buffer views, each checked
// against the bytes that hold it before anything is allocated for it.
#ifndef VELMOR_IMPORT_GLTFACCESSORS_HXX
#define VELMOR_IMPORT_GLTFACCESSORS_HXX

#include "GltfBuffers.hxx"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// Largest count of an accessor that no buffer view holds (its values are
/// zeros, or a few sparse ones): nothing in the file bounds it otherwise.
constexpr std::uint64_t theMaxUnbackedElements = std::uint64_t(1) << 24;

/// glTF's component types.
enum GltfComponent : std::uint32_t {
    GltfByte = 5120,
    GltfUnsignedByte = 5121,
    GltfShort = 5122,
    GltfUnsignedShort = 5123,
    GltfUnsignedInt = 5125,
    GltfFloat = 5126,
};

/// What an accessor declares.
struct AccessorShape {
    std::uint64_t count = 0;
    /// 1 for SCALAR, 2 to 4 for VEC2 to VEC4, 4, 9, 16 for matrices.
    unsigned components = 0;
    std::string type;
    std::uint32_t componentType = 0;
    bool normalized = false;
};

/// "VEC3 of floats", "SCALAR of unsigned shorts (normalized)".
std::string DescribeShape(const AccessorShape& shape);

class GltfAccessors {
public:
    GltfAccessors(const Json& root, GltfBuffers& buffers);

    /// What accessor index declares, or why it is not a valid accessor.
    std::optional<std::string> Shape(std::uint64_t index, AccessorShape& out) const;

    /// Values of accessor index, count x components floats (normalized
    /// integers mapped to 0..1 or -1..1, others as they are), sparse values
    /// applied; or why they cannot be read. Every byte is checked to lie in
    /// the accessor's buffer view before out is sized.
    std::optional<std::string> ReadFloats(std::uint64_t index, std::vector<float>& out);

    /// Values of an index accessor (SCALAR, unsigned byte, short or int).
    std::optional<std::string> ReadIndices(std::uint64_t index, std::vector<std::uint32_t>& out);

private:
    /// Values of accessor index through put(element, component, value),
    /// after prepare() (called once every byte is known to be there, to
    /// size the output with zeros).
    template <class Prepare, class Put>
    std::optional<std::string> Read(std::uint64_t index, const AccessorShape& shape,
                                    Prepare prepare, Put put);

    const Json& myRoot;
    GltfBuffers& myBuffers;
};

} // namespace velmor::internal

#endif
