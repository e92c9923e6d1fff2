/*
 * Recognises GLB bytes and fills GltfParts with pointers into the caller's bytes, copying nothing,
 * so they hold only while those bytes live; JsonParts does the same for .gltf text. SplitGlb
 * checks the header, then walks the chunks in order: the first must be JSON, the first BIN chunk
 * is kept and any others are skipped. On failure it returns the reason, and parts may already be
 * partly filled.
 */
#include "GlbContainer.hxx"

#include <cstdint>

namespace velmor::internal {

namespace {
constexpr std::uint32_t theMagic = 0x46546C67;     // "glTF"
constexpr std::uint32_t theJsonChunk = 0x4E4F534A; // "JSON"
constexpr std::uint32_t theBinChunk = 0x004E4942;  // "BIN\0"
constexpr std::size_t theHeaderSize = 12;
constexpr std::size_t theChunkHeaderSize = 8;

// Little-endian, assembled byte by byte, so host byte order and alignment do not matter; callers
// make sure four bytes follow at.
std::uint32_t Word(const Bytes& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}
} // namespace

bool IsGlb(const Bytes& bytes) {
    return bytes.size() >= 4 && Word(bytes, 0) == theMagic;
}

std::optional<std::string> SplitGlb(const Bytes& bytes, GltfParts& parts) {
    const std::string size = std::to_string(bytes.size());
    if (bytes.size() < theHeaderSize) {
        return "truncated GLB file: " + size + " bytes, fewer than its 12-byte header";
    }
    if (Word(bytes, 4) != 2) {
        return "GLB version " + std::to_string(Word(bytes, 4)) + " (only version 2 is read)";
    }
    const std::uint32_t length = Word(bytes, 8);
    // The declared length must equal the file size exactly, so the chunk walk below never reads
    // past the end of bytes.
    if (length > bytes.size()) {
        return "truncated GLB file: its header gives a length of " + std::to_string(length) +
               " bytes, the file holds " + size;
    }
    if (length < bytes.size()) {
        return "bad GLB length: its header gives " + std::to_string(length) +
               " bytes, the file holds " + size;
    }
    std::size_t at = theHeaderSize;
    bool first = true;
    while (at < length) {
        if (length - at < theChunkHeaderSize) {
            return "truncated GLB file: a chunk header at byte " + std::to_string(at) +
                   " is cut off";
        }
        const std::uint32_t chunkLength = Word(bytes, at);
        const std::uint32_t chunkType = Word(bytes, at + 4);
        at += theChunkHeaderSize;
        // Compared with what follows rather than with a sum. For example, with length 100, at is
        // 20 after a chunk header and chunkLength is 90: only 80 bytes follow, so the file is
        // reported truncated.
        if (chunkLength > length - at) {
            return "truncated GLB file: a chunk at byte " + std::to_string(at - 8) + " declares " +
                   std::to_string(chunkLength) + " bytes, " + std::to_string(length - at) +
                   " follow it";
        }
        if (first) {
            if (chunkType != theJsonChunk) {
                return std::string("bad GLB file: its first chunk is not the JSON chunk");
            }
            parts.json = reinterpret_cast<const char*>(bytes.data() + at);
            parts.jsonSize = chunkLength;
        } else if (chunkType == theBinChunk && !parts.hasBinary) {
            parts.binary = bytes.data() + at;
            parts.binarySize = chunkLength;
            parts.hasBinary = true;
        }
        // Other chunks are extensions' business: skipped.
        first = false;
        at += chunkLength;
    }
    // first is still true only when the loop never ran, which means the file is the 12-byte header
    // alone.
    if (first) {
        return std::string("truncated GLB file: it has no JSON chunk");
    }
    return std::nullopt;
}

GltfParts JsonParts(const Bytes& bytes) {
    GltfParts parts;
    std::size_t skip = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        skip = 3;
    }
    parts.json = reinterpret_cast<const char*>(bytes.data() + skip);
    parts.jsonSize = bytes.size() - skip;
    return parts;
}

} // namespace velmor::internal
