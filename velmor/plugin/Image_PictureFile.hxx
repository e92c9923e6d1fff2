// Saves a picture over a file the way careful tools replace files.
#ifndef VELMOR_IMAGE_PICTUREFILE_HXX
#define VELMOR_IMAGE_PICTUREFILE_HXX

#include <filesystem>
#include <string>

class Image_AlienPixMap;

namespace velmor {
namespace internal {

/// Saves picture under name (the format chosen by its extension) so that
/// the file either holds the whole new picture or stays as it was:
/// - the picture is encoded into a new temporary file beside the target,
///   flushed to the device and read back completely before it is renamed
///   over the target; on any failure it is removed;
/// - a link is written through: its target is replaced, the link stays;
/// - a replaced file keeps its permissions (and owner, where allowed);
/// - a file the caller may not write, a folder or a special file is not
///   replaced.
/// Returns "" on success, else the reason in words for a message (the
/// system's text for system errors, e.g. "No space left on device").
std::string Image_SavePictureFile(Image_AlienPixMap& picture, const std::filesystem::path& name);

} // namespace internal
} // namespace velmor

#endif
