#include <Image_FileSystem.hxx>
#include <Image_PictureFormats.hxx>
#include <Image_PictureTarget.hxx>

#include <system_error>

namespace velmor {

namespace {

namespace fs = std::filesystem;

// As many hops as the system itself follows before it gives up.
constexpr int theMostLinkHops = 40;

/// The file a name finally refers to: links (and links to links) followed,
/// relative ones from the folder holding them. A name that is no link, or
/// a link to nothing yet, is its own target.
fs::path FinalTarget(fs::path name, std::error_code& error) {
    for (int hops = 0; hops < theMostLinkHops; ++hops) {
        const fs::file_status status = fs::symlink_status(name, error);
        if (error || !fs::is_symlink(status)) {
            if (error == std::errc::no_such_file_or_directory) {
                error.clear();
            }
            return name;
        }
        const fs::path link = fs::read_symlink(name, error);
        if (error) {
            return name;
        }
        name = link.is_absolute() ? link : name.parent_path() / link;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return name;
}

std::string OfferedExtensions() {
    std::string offered;
    for (const Image_PictureFormat& format : Image_PictureFormats) {
        offered += (offered.empty() ? "" : ", ") + std::string(format.extension);
    }
    return offered;
}

/// Why target may not be replaced, or "" (also when it does not exist).
std::string ExistingFileProblem(const fs::path& target, bool& exists) {
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    exists = !error && fs::exists(status);
    if (error && error != std::errc::no_such_file_or_directory) {
        return error.message();
    }
    if (!exists) {
        return std::string();
    }
    if (fs::is_directory(status)) {
        return "it is a folder";
    }
    if (!fs::is_regular_file(status)) {
        return "it is not a regular file";
    }
    const bool mayWrite = internal::Image_FileSystem::MayWrite(target, error);
    if (error) {
        return error.message();
    }
    return mayWrite ? std::string() : "the file is read-only";
}

} // namespace

std::string Image_PictureNameProblem(const fs::path& name) {
    if (name.empty()) {
        return "the name is empty";
    }
    // The system would end the name there and write another file.
    if (name.native().find(fs::path::value_type()) != fs::path::string_type::npos) {
        return "the name contains a NUL character";
    }
    const fs::path fileName = name.filename();
    if (fileName.empty() || fileName == "." || fileName == "..") {
        return "it is a folder";
    }
    // ".png": to the system a hidden file without an extension.
    const std::string text = fileName.u8string();
    if (text.size() > 1 && text[0] == '.' && text.find('.', 1) == std::string::npos) {
        return "the name has no file name before its extension";
    }
    const std::string extension = fileName.extension().u8string();
    if (extension.empty() || extension == ".") {
        return "the name has no extension to choose the picture format by";
    }
    if (Image_PictureFormatOf(extension) == nullptr) {
        return "\"" + extension + "\" is not a picture format the writer saves (" +
               OfferedExtensions() + ")";
    }
    return std::string();
}

Image_PictureTarget Image_FindPictureTarget(const fs::path& name) {
    Image_PictureTarget target;
    target.file = name;
    target.problem = Image_PictureNameProblem(name);
    if (!target.problem.empty()) {
        return target;
    }
    std::error_code error;
    target.file = FinalTarget(name, error);
    if (error) {
        target.problem = error.message();
        return target;
    }
    target.problem = ExistingFileProblem(target.file, target.exists);
    return target;
}

} // namespace velmor
