// The buffers and buffer views of a glTF file: each buffer is read once, the
// first time a view needs it, and every view is checked against the bytes
// of its buffer.
#ifndef VELMOR_IMPORT_GLTFBUFFERS_HXX
#define VELMOR_IMPORT_GLTFBUFFERS_HXX

#include "GlbContainer.hxx"
#include "GltfJson.hxx"
#include "ReferencedFiles.hxx"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velmor::internal {

/// Bytes lying in one buffer.
struct ByteSpan {
    const unsigned char* data = nullptr;
    std::uint64_t size = 0;
};

/// A buffer view: its bytes and its stride (0 when it declares none).
struct BufferViewBytes {
    ByteSpan bytes;
    std::uint64_t stride = 0;
    /// Where the view starts in its buffer (alignment is counted from there).
    std::uint64_t offsetInBuffer = 0;
};

class GltfBuffers {
public:
    /// Buffers of root; parts holds the GLB binary chunk, files opens
    /// external buffers.
    GltfBuffers(const Json& root, const GltfParts& parts, const ReferencedFiles& files);

    /// The bytes of buffer index (exactly its byteLength), or why not:
    /// "buffer \"data.bin\": file not found", "buffer 0: its data: URI is
    /// not valid base64 (at character 17)".
    std::optional<std::string> Buffer(std::uint64_t index, ByteSpan& out);

    /// The bytes of buffer view index, within its buffer; or why not.
    std::optional<std::string> View(std::uint64_t index, BufferViewBytes& out);

private:
    std::optional<std::string> Load(std::uint64_t index, const Json& buffer,
                                    std::uint64_t byteLength, ByteSpan& out);

    const Json& myRoot;
    GltfParts myParts;
    const ReferencedFiles& myFiles;
    std::map<std::uint64_t, Bytes> myLoaded;
    std::map<std::uint64_t, ByteSpan> mySpans;
};

} // namespace velmor::internal

#endif
