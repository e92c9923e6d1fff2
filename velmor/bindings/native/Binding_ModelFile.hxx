// Transfer of a CAD file for managed callers, which have no model of their
// own to hand to a writer.
#ifndef VELMOR_BINDING_MODELFILE_HXX
#define VELMOR_BINDING_MODELFILE_HXX

#include <velmor/Base_UTF16String.hxx>

namespace velmor {
class Image_Writer;

namespace internal {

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
