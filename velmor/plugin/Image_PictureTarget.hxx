// What a valid picture file name is, and which file a save under a name
// replaces: the writer checks names here before it saves, and programs that
// link the plug-in (VelmorImagePictureNames) ask the same before they render.
#ifndef VELMOR_IMAGE_PICTURETARGET_HXX
#define VELMOR_IMAGE_PICTURETARGET_HXX

#include <filesystem>
#include <string>

namespace velmor {

/// Why name cannot name a picture the writer saves, judged from the name
/// alone, or "": it is empty, holds a NUL character, names a folder ("."
/// or "..", or ends in a separator), is only an extension (".png"), has no
/// extension, or one that chooses no format (Image_PictureFormatOf).
std::string Image_PictureNameProblem(const std::filesystem::path& name);

/// The file a picture saved under a name goes to.
struct Image_PictureTarget {
    /// The file created or replaced: links (and links to links) followed.
    std::filesystem::path file;
    /// It exists, and is then replaced keeping its permissions.
    bool exists = false;
    /// Why no picture may be saved there, or "" (the system's text for
    /// system errors, e.g. "Too many levels of symbolic links").
    std::string problem;
};

/// Checks name (Image_PictureNameProblem), follows its links and checks
/// the file they lead to, if it exists: a folder, a special file or a file
/// the caller may not write is not replaced. A missing or unwritable folder
/// is found only when the file is created.
Image_PictureTarget Image_FindPictureTarget(const std::filesystem::path& name);

} // namespace velmor

#endif
