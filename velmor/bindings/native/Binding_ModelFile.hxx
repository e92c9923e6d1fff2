// Transfer of a CAD file for managed callers, which have no model of their
// own to hand to a writer.
#ifndef VELMOR_BINDING_MODELFILE_HXX
#define VELMOR_BINDING_MODELFILE_HXX

#include <velmor/Base_UTF16String.hxx>

#include <string_view>

namespace velmor {
class Image_Writer;

namespace internal {

/// Why a binding refuses a file name with a NUL character: the system would
/// end the name there and read or replace another file ("victim.step\0.png"
/// would pass a ".png" check and replace victim.step).
constexpr const char* Binding_NulInPathText = "path contains a NUL character";

/// Whether path may be handed on as a file name: it holds no NUL.
inline bool Binding_IsUsablePath(std::u16string_view path) {
    return path.find(u'\0') == std::u16string_view::npos;
}

struct Binding_TransferResult {
    /// The file was read into a model.
    bool read = false;
    /// The writer's Transfer result (false when the file was not read).
    bool transferred = false;
    /// Why the file could not be read.
    Base_UTF16String readError;
};

/// Reads path with the framework's importer and, when that succeeds,
/// transfers the model with writer.
Binding_TransferResult Binding_TransferFile(Image_Writer& writer, const Base_UTF16String& path);

} // namespace internal
} // namespace velmor

#endif
