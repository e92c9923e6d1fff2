/*
 * Reads glTF accessors into float or uint32 vectors. Shape validates an accessor's count,
 * componentType and type from the JSON. Read finds its bytes through GltfBuffers::View, checks
 * stride, alignment and bounds, fills the output through prepare and put callbacks, then overlays
 * the sparse substitutions. ReadFloats and ReadIndices wrap Read with their own callbacks and
 * replace out only on success. Every error is a MalformedGltf message, or a buffer view's own
 * problem, naming the accessor.
 */
#include "GltfAccessors.hxx"

#include <cstring>

namespace velmor::internal {

namespace {
// Byte size of each glTF componentType. 0 marks an unknown type, which Shape rejects. Read relies
// on never seeing it, because it takes remainders by this size.
unsigned ComponentSize(std::uint32_t type) {
    switch (type) {
    case GltfByte:
    case GltfUnsignedByte:
        return 1;
    case GltfShort:
    case GltfUnsignedShort:
        return 2;
    case GltfUnsignedInt:
    case GltfFloat:
        return 4;
    default:
        return 0;
    }
}

// MAT3 and MAT4 pass Shape here, but Read refuses any type with more than four components. MAT2
// counts as four values.
unsigned ComponentsOf(const std::string& type) {
    if (type == "SCALAR") {
        return 1;
    }
    if (type == "VEC2") {
        return 2;
    }
    if (type == "VEC3") {
        return 3;
    }
    if (type == "VEC4" || type == "MAT2") {
        return 4;
    }
    if (type == "MAT3") {
        return 9;
    }
    return type == "MAT4" ? 16 : 0;
}

// Only called on shapes that Shape accepted, so the default is reached by GltfFloat alone.
const char* ComponentName(std::uint32_t type) {
    switch (type) {
    case GltfByte:
        return "bytes";
    case GltfUnsignedByte:
        return "unsigned bytes";
    case GltfShort:
        return "shorts";
    case GltfUnsignedShort:
        return "unsigned shorts";
    case GltfUnsignedInt:
        return "unsigned ints";
    default:
        return "floats";
    }
}

// memcpy lets a value start at any byte, whatever its alignment in the buffer.
template <class T> T Load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

/// One component as a number, normalized integers mapped as glTF says.
double ComponentAt(const unsigned char* at, std::uint32_t type, bool normalized) {
    switch (type) {
    case GltfByte: {
        const double v = Load<std::int8_t>(at);
        // Signed values normalise by dividing by the largest positive value, so -128 / 127 would
        // fall below -1 and is clamped to -1. Unsigned byte 255 normalises to exactly 1.0.
        return normalized ? std::max(v / 127.0, -1.0) : v;
    }
    case GltfUnsignedByte: {
        const double v = Load<std::uint8_t>(at);
        return normalized ? v / 255.0 : v;
    }
    case GltfShort: {
        const double v = Load<std::int16_t>(at);
        return normalized ? std::max(v / 32767.0, -1.0) : v;
    }
    case GltfUnsignedShort: {
        const double v = Load<std::uint16_t>(at);
        return normalized ? v / 65535.0 : v;
    }
    case GltfUnsignedInt: {
        const double v = Load<std::uint32_t>(at);
        return normalized ? v / 4294967295.0 : v;
    }
    default:
        return Load<float>(at);
    }
}

/// Checks that count elements of elementSize bytes, stride apart, starting
/// at offset, lie within a view of viewSize bytes (no arithmetic overflows:
/// counts and offsets are at most 2^53, strides at most 252).
std::optional<std::string> FitsIn(const std::string& what, std::uint64_t count,
                                  std::uint64_t elementSize, std::uint64_t stride,
                                  std::uint64_t offset, std::uint64_t viewSize,
                                  std::uint64_t viewIndex) {
    // needed is one past the last byte of the last element: count 3, stride 16, elementSize 12 and
    // offset 4 give 4 + 32 + 12 = 48. count must be at least 1, which Shape and the sparse check
    // ensure; otherwise count - 1 would wrap.
    const std::uint64_t needed = offset + (count - 1) * stride + elementSize;
    if (offset > viewSize || needed > viewSize) {
        return MalformedGltf(what + " needs bytes " + std::to_string(offset) + " to " +
                             std::to_string(needed) + " of buffer view " +
                             std::to_string(viewIndex) + " (" + std::to_string(count) +
                             " elements of " + std::to_string(elementSize) +
                             " bytes), which holds " + std::to_string(viewSize));
    }
    return std::nullopt;
}

// An absent member gives absent. A present member that is not an unsigned integer gives none,
// which callers report as malformed.
std::optional<std::uint64_t> OptionalUnsigned(const Json* object, const char* name,
                                              std::uint64_t absent) {
    const Json* value = Member(object, name);
    return value == nullptr ? std::optional<std::uint64_t>(absent) : Unsigned(value);
}
} // namespace

// For example "VEC3 of floats" or "SCALAR of unsigned shorts (normalized)".
std::string DescribeShape(const AccessorShape& shape) {
    return shape.type + " of " + ComponentName(shape.componentType) +
           (shape.normalized ? " (normalized)" : "");
}

GltfAccessors::GltfAccessors(const Json& root, GltfBuffers& buffers)
    : myRoot(root), myBuffers(buffers) {}

// out is meaningful only when nothing is returned; on an error its type and components may already
// be set.
std::optional<std::string> GltfAccessors::Shape(std::uint64_t index, AccessorShape& out) const {
    const std::string what = "accessor " + std::to_string(index);
    const Json* accessor = Element(myRoot, "accessors", index);
    if (accessor == nullptr) {
        return MalformedGltf(what + " does not exist");
    }
    const std::optional<std::uint64_t> count = Unsigned(Member(accessor, "count"));
    if (!count || *count == 0) {
        return MalformedGltf(what + " has no valid count");
    }
    const std::optional<std::uint64_t> componentType = Unsigned(Member(accessor, "componentType"));
    if (!componentType || ComponentSize(static_cast<std::uint32_t>(*componentType)) == 0) {
        return MalformedGltf(what + " has no valid componentType");
    }
    out.type = Text(Member(accessor, "type"));
    out.components = ComponentsOf(out.type);
    if (out.components == 0) {
        return MalformedGltf(what + " has no valid type");
    }
    out.count = *count;
    out.componentType = static_cast<std::uint32_t>(*componentType);
    const Json* normalized = Member(accessor, "normalized");
    // Any value other than the boolean true, including no value, counts as not normalised.
    out.normalized = normalized != nullptr && normalized->is_boolean() && normalized->get<bool>();
    return std::nullopt;
}

// Precondition: shape comes from Shape for the same index, so the accessor exists and
// componentSize is not 0. On success prepare runs exactly once, before any put, to size the output
// with zeros. put(i, c, v) then stores component c of element i, first from the buffer view and
// then from the sparse part. An error in the sparse part comes after prepare has run.
template <class Prepare, class Put>
std::optional<std::string> GltfAccessors::Read(std::uint64_t index, const AccessorShape& shape,
                                               Prepare prepare, Put put) {
    const std::string what = "accessor " + std::to_string(index);
    const Json* accessor = Element(myRoot, "accessors", index);
    const unsigned componentSize = ComponentSize(shape.componentType);
    const std::uint64_t elementSize = std::uint64_t(componentSize) * shape.components;
    if (shape.components > 4) {
        return MalformedGltf(what + " is a " + shape.type + ", which is not read");
    }
    const std::optional<std::uint64_t> offset = OptionalUnsigned(accessor, "byteOffset", 0);
    if (!offset) {
        return MalformedGltf(what + " has no valid byteOffset");
    }
    if (const Json* viewValue = Member(accessor, "bufferView")) {
        const std::optional<std::uint64_t> viewIndex = Unsigned(viewValue);
        if (!viewIndex) {
            return MalformedGltf(what + " has no valid bufferView");
        }
        BufferViewBytes view;
        if (std::optional<std::string> problem = myBuffers.View(*viewIndex, view)) {
            return problem;
        }
        // A stride of 0 means tightly packed, so a VEC3 of floats then has a stride of 12.
        const std::uint64_t stride = view.stride != 0 ? view.stride : elementSize;
        if (stride < elementSize) {
            return MalformedGltf(what + " has elements of " + std::to_string(elementSize) +
                                 " bytes, more than the byteStride " + std::to_string(stride) +
                                 " of its buffer view");
        }
        // Alignment counts from the buffer's start: a view at byte 4 with an accessor offset of 2
        // gives byte 6, which is not a multiple of 4 for floats, so the accessor is refused.
        if ((view.offsetInBuffer + *offset) % componentSize != 0 || stride % componentSize != 0) {
            return MalformedGltf(what + " is misaligned: it starts at byte " +
                                 std::to_string(view.offsetInBuffer + *offset) +
                                 " of its buffer with a stride of " + std::to_string(stride) +
                                 ", not multiples of its " + std::to_string(componentSize) +
                                 "-byte components");
        }
        // offset is relative to the view, so bounds are checked against the view's size, not the
        // buffer's.
        if (std::optional<std::string> problem = FitsIn(what, shape.count, elementSize, stride,
                                                        *offset, view.bytes.size, *viewIndex)) {
            return problem;
        }
        const unsigned char* base = view.bytes.data + *offset;
        prepare();
        for (std::uint64_t i = 0; i < shape.count; ++i) {
            for (unsigned c = 0; c < shape.components; ++c) {
                put(i, c,
                    ComponentAt(base + i * stride + c * componentSize, shape.componentType,
                                shape.normalized));
            }
        }
    } else if (shape.count > theMaxUnbackedElements) {
        return MalformedGltf(what + " declares " + std::to_string(shape.count) +
                             " elements and no buffer view to hold them (at most " +
                             std::to_string(theMaxUnbackedElements) + " are made of nothing)");
    } else {
        prepare(); // zeros
    }

    // Sparse substitutions overlay the dense or zero values written above.
    const Json* sparse = Member(accessor, "sparse");
    if (sparse == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> sparseCount = Unsigned(Member(sparse, "count"));
    const Json* indices = Member(sparse, "indices");
    const Json* values = Member(sparse, "values");
    const std::optional<std::uint64_t> indexView = Unsigned(Member(indices, "bufferView"));
    const std::optional<std::uint64_t> indexOffset = OptionalUnsigned(indices, "byteOffset", 0);
    const std::optional<std::uint64_t> indexType = Unsigned(Member(indices, "componentType"));
    const std::optional<std::uint64_t> valueView = Unsigned(Member(values, "bufferView"));
    const std::optional<std::uint64_t> valueOffset = OptionalUnsigned(values, "byteOffset", 0);
    // The sparse count must lie between 1 and the accessor's count, and the indices must be of an
    // unsigned integer type.
    if (!sparseCount || *sparseCount == 0 || *sparseCount > shape.count || !indexView ||
        !indexOffset || !indexType || !valueView || !valueOffset ||
        (*indexType != GltfUnsignedByte && *indexType != GltfUnsignedShort &&
         *indexType != GltfUnsignedInt)) {
        return MalformedGltf(what + " has a malformed sparse part");
    }
    const unsigned indexSize = ComponentSize(static_cast<std::uint32_t>(*indexType));
    BufferViewBytes indexBytes;
    BufferViewBytes valueBytes;
    if (std::optional<std::string> problem = myBuffers.View(*indexView, indexBytes)) {
        return problem;
    }
    if (std::optional<std::string> problem = myBuffers.View(*valueView, valueBytes)) {
        return problem;
    }
    // Sparse indices and values are tightly packed, so each stride equals its element size.
    if (std::optional<std::string> problem =
            FitsIn(what + "'s sparse indices", *sparseCount, indexSize, indexSize, *indexOffset,
                   indexBytes.bytes.size, *indexView)) {
        return problem;
    }
    if (std::optional<std::string> problem =
            FitsIn(what + "'s sparse values", *sparseCount, elementSize, elementSize, *valueOffset,
                   valueBytes.bytes.size, *valueView)) {
        return problem;
    }
    if ((indexBytes.offsetInBuffer + *indexOffset) % indexSize != 0 ||
        (valueBytes.offsetInBuffer + *valueOffset) % componentSize != 0) {
        return MalformedGltf(what + "'s sparse part is misaligned");
    }
    for (std::uint64_t s = 0; s < *sparseCount; ++s) {
        // Read unnormalised, an index of up to 2^32 - 1 is an exact integer in a double.
        const auto target = static_cast<std::uint64_t>(
            ComponentAt(indexBytes.bytes.data + *indexOffset + s * indexSize,
                        static_cast<std::uint32_t>(*indexType), false));
        // Each index is checked as it is used, so elements before a bad index have already been
        // written. When an index repeats, the later value wins.
        if (target >= shape.count) {
            return MalformedGltf(what + "'s sparse index " + std::to_string(target) +
                                 " is past its " + std::to_string(shape.count) + " elements");
        }
        for (unsigned c = 0; c < shape.components; ++c) {
            put(target, c,
                ComponentAt(valueBytes.bytes.data + *valueOffset + s * elementSize +
                                c * componentSize,
                            shape.componentType, shape.normalized));
        }
    }
    return std::nullopt;
}

// Builds into a local vector, so out keeps its old contents on any error.
std::optional<std::string> GltfAccessors::ReadFloats(std::uint64_t index, std::vector<float>& out) {
    AccessorShape shape;
    if (std::optional<std::string> problem = Shape(index, shape)) {
        return problem;
    }
    std::vector<float> values;
    const unsigned components = shape.components;
    // Element i, component c goes to i * components + c: in a VEC3, component 1 of element 2 lands
    // at 7.
    std::optional<std::string> problem = Read(
        index, shape,
        [&] { values.assign(static_cast<std::size_t>(shape.count) * components, 0.0f); },
        [&](std::uint64_t i, unsigned c, double v) {
            values[static_cast<std::size_t>(i) * components + c] = static_cast<float>(v);
        });
    if (problem) {
        return problem;
    }
    out = std::move(values);
    return std::nullopt;
}

std::optional<std::string> GltfAccessors::ReadIndices(std::uint64_t index,
                                                      std::vector<std::uint32_t>& out) {
    AccessorShape shape;
    if (std::optional<std::string> problem = Shape(index, shape)) {
        return problem;
    }
    // Only unsigned scalar types are taken as vertex indices; signed and float types are refused
    // before any bytes are read.
    if (shape.components != 1 ||
        (shape.componentType != GltfUnsignedByte && shape.componentType != GltfUnsignedShort &&
         shape.componentType != GltfUnsignedInt)) {
        return MalformedGltf("index accessor " + std::to_string(index) + " is a " +
                             DescribeShape(shape) + ", not a SCALAR of unsigned integers");
    }
    std::vector<std::uint32_t> values;
    std::optional<std::string> problem = Read(
        index, shape, [&] { values.assign(static_cast<std::size_t>(shape.count), 0u); },
        [&](std::uint64_t i, unsigned, double v) {
            // Unnormalised values of these types are whole numbers that fit in uint32, so the cast
            // is exact.
            values[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
        });
    if (problem) {
        return problem;
    }
    out = std::move(values);
    return std::nullopt;
}

} // namespace velmor::internal
