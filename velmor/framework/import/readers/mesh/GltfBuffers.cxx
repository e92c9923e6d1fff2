/*
 * Turns the buffer and bufferView indices of a glTF document into checked byte spans. View() reads
 * a view's offset, length and stride, asks Buffer() for its buffer and keeps the view inside it.
 * Buffer() returns a span cached in mySpans, or has Load() find the bytes in the GLB binary chunk,
 * in a decoded data: URI or in an external file. Decoded or read bytes are kept in myLoaded under
 * their buffer index, so spans point into storage this object owns or into the chunk held by
 * myParts. A returned string is the reason for failure; nullopt means out was filled.
 */
#include "GltfBuffers.hxx"

#include "UriText.hxx"

namespace velmor::internal {

GltfBuffers::GltfBuffers(const Json& root, const GltfParts& parts, const ReferencedFiles& files)
    : myRoot(root), myParts(parts), myFiles(files) {}

std::optional<std::string> GltfBuffers::Buffer(std::uint64_t index, ByteSpan& out) {
    // Only successful loads are cached, so a buffer that failed is tried again by each later call.
    if (const auto known = mySpans.find(index); known != mySpans.end()) {
        out = known->second;
        return std::nullopt;
    }
    const Json* buffer = Element(myRoot, "buffers", index);
    const std::string what = "buffer " + std::to_string(index);
    if (buffer == nullptr) {
        return MalformedGltf(what + " does not exist");
    }
    const std::optional<std::uint64_t> byteLength = Unsigned(Member(buffer, "byteLength"));
    // A byteLength of 0 is refused along with a missing or non-integral one, so every buffer span
    // handed out has at least one byte.
    if (!byteLength || *byteLength == 0) {
        return MalformedGltf(what + " has no valid byteLength");
    }
    ByteSpan span;
    if (std::optional<std::string> problem = Load(index, *buffer, *byteLength, span)) {
        return problem;
    }
    mySpans[index] = span;
    out = span;
    return std::nullopt;
}

std::optional<std::string> GltfBuffers::Load(std::uint64_t index, const Json& buffer,
                                             std::uint64_t byteLength, ByteSpan& out) {
    const std::string what = "buffer " + std::to_string(index);
    const Json* uriValue = Member(&buffer, "uri");
    if (uriValue == nullptr) {
        // The GLB binary chunk, padded to four bytes.
        if (index != 0 || !myParts.hasBinary) {
            return MalformedGltf(what + " has no uri and the file no binary chunk to hold it");
        }
        if (byteLength > myParts.binarySize) {
            return MalformedGltf(what + " declares " + std::to_string(byteLength) +
                                 " bytes, the binary chunk holds " +
                                 std::to_string(myParts.binarySize));
        }
        out = {myParts.binary, byteLength};
        return std::nullopt;
    }
    if (!uriValue->is_string()) {
        return MalformedGltf(what + " has a uri that is not a string");
    }
    const std::string uri = uriValue->get<std::string>();
    Bytes& bytes = myLoaded[index];
    if (IsDataUri(uri)) {
        if (std::optional<std::string> problem = DecodeDataUri(uri, bytes)) {
            return MalformedGltf(what + ": its data: URI is " + *problem);
        }
        if (bytes.size() < byteLength) {
            return MalformedGltf(what + " declares " + std::to_string(byteLength) +
                                 " bytes, its data: URI " + "holds " +
                                 std::to_string(bytes.size()));
        }
    } else {
        std::string problem;
        const std::string path = FilePathOfUri(uri, problem);
        if (path.empty() && problem.empty()) {
            problem = "an empty reference";
        }
        if (problem.empty()) {
            if (std::optional<std::string> unreadable =
                    myFiles.Read(myFiles.ModelFolder(), path, byteLength, bytes)) {
                problem = *unreadable;
            }
        }
        // A reference that cannot be read is not wrapped in MalformedGltf, because the structure
        // is sound and only the file it names is not. A URI longer than 200 characters is cut to
        // 200 plus "..." in the message.
        if (!problem.empty()) {
            return "buffer " + Quoted(uri.size() > 200 ? uri.substr(0, 200) + "..." : uri) + ": " +
                   problem;
        }
    }
    // A data: URI that decodes to more bytes than declared is accepted; the span keeps only the
    // first byteLength of them. bytes lives in myLoaded, a std::map whose elements stay in place
    // as other buffers are added.
    out = {bytes.data(), byteLength};
    return std::nullopt;
}

std::optional<std::string> GltfBuffers::View(std::uint64_t index, BufferViewBytes& out) {
    const Json* view = Element(myRoot, "bufferViews", index);
    const std::string what = "buffer view " + std::to_string(index);
    if (view == nullptr) {
        return MalformedGltf(what + " does not exist");
    }
    const std::optional<std::uint64_t> buffer = Unsigned(Member(view, "buffer"));
    const std::optional<std::uint64_t> length = Unsigned(Member(view, "byteLength"));
    const Json* offsetValue = Member(view, "byteOffset");
    // A missing byteOffset means 0; one that is present but not a valid integer fails the check
    // below.
    const std::optional<std::uint64_t> offset =
        offsetValue == nullptr ? std::optional<std::uint64_t>(0) : Unsigned(offsetValue);
    if (!buffer || !length || !offset) {
        return MalformedGltf(what + " lacks a valid buffer, byteOffset or byteLength");
    }
    if (const Json* strideValue = Member(view, "byteStride")) {
        const std::optional<std::uint64_t> stride = Unsigned(strideValue);
        // An absent byteStride is stored as 0 (none declared). A given one must be 4, 8, ... 252,
        // so 6 or 256 are refused.
        if (!stride || *stride < 4 || *stride > 252 || *stride % 4 != 0) {
            return MalformedGltf(what +
                                 " has a byteStride that is not a multiple of 4 from 4 to 252");
        }
        out.stride = *stride;
    } else {
        out.stride = 0;
    }
    ByteSpan bytes;
    if (std::optional<std::string> problem = Buffer(*buffer, bytes)) {
        return problem;
    }
    // Checking offset first and then comparing length with size - offset keeps offset + length
    // from overflowing. With a 112-byte buffer, offset 16 and length 100 fail because 100 > 96,
    // while length 96 fits exactly.
    if (*offset > bytes.size || *length > bytes.size - *offset) {
        return MalformedGltf(what + " spans bytes " + std::to_string(*offset) + " to " +
                             std::to_string(*offset + *length) + " of buffer " +
                             std::to_string(*buffer) + ", which holds " +
                             std::to_string(bytes.size));
    }
    out.bytes = {bytes.data + *offset, *length};
    out.offsetInBuffer = *offset;
    return std::nullopt;
}

} // namespace velmor::internal
