// The binary glTF container: a 12-byte header, a JSON chunk and an optional
// binary chunk.
#ifndef VELMOR_IMPORT_GLBCONTAINER_HXX
#define VELMOR_IMPORT_GLBCONTAINER_HXX

#include "ReferencedFiles.hxx"

#include <cstddef>
#include <optional>
#include <string>

namespace velmor::internal {

/// The parts of a file: the JSON text, and the binary chunk of a GLB file.
struct GltfParts {
    const char* json = nullptr;
    std::size_t jsonSize = 0;
    /// The BIN chunk (the first buffer without a uri), when there is one.
    const unsigned char* binary = nullptr;
    std::size_t binarySize = 0;
    bool hasBinary = false;
};

/// True when bytes start with the GLB magic "glTF".
bool IsGlb(const Bytes& bytes);

/// Splits a GLB file into its chunks; the reason when its header or chunks
/// do not fit its bytes ("truncated GLB file: ...", "bad GLB length: ...").
std::optional<std::string> SplitGlb(const Bytes& bytes, GltfParts& parts);

/// The JSON text of a .gltf file (without a UTF-8 byte order mark).
GltfParts JsonParts(const Bytes& bytes);

} // namespace velmor::internal

#endif
