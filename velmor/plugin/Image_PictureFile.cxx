#include <Image_PictureFile.hxx>

#include <Image_FileFormatRecognizer.hxx>
#include <Image_FileSystem.hxx>
#include <Image_PictureFileCheck.hxx>
#include <Image_TemporaryFile.hxx>

#include <velmor/Base_FileName.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace velmor {
namespace internal {

namespace {

namespace fs = std::filesystem;

/// The file a name finally refers to: links (and links to links) followed,
/// relative ones from the folder holding them. A name that is no link, or
/// a link to nothing yet, is its own target.
fs::path FinalTarget(fs::path name, std::error_code& error) {
    // As many hops as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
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

/// Why the name itself cannot be a picture file's name, or "".
std::string NameProblem(const fs::path& name) {
    if (name.empty()) {
        return "the name is empty";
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
    if (fileName.extension().empty() || fileName.extension() == ".") {
        return "the name has no extension to choose the picture format by";
    }
    // The formats the recognizer offers, and whose files the save can check.
    std::string extension = fileName.extension().u8string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string offered;
    for (const auto& known : Image_FileFormatRecognizer().WriteExtensions()) {
        if (extension == known.c_str()) {
            return std::string();
        }
        offered += (offered.empty() ? "" : ", ") + std::string(known.c_str());
    }
    return "\"" + fileName.extension().u8string() +
           "\" is not a picture format the writer saves (" + offered + ")";
}

/// Why target may not be replaced, or "" (also when it does not exist).
std::string TargetProblem(const fs::path& target, bool& exists) {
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
    const bool mayWrite = Image_FileSystem::MayWrite(target, error);
    if (error) {
        return error.message();
    }
    return mayWrite ? std::string() : "the file is read-only";
}

/// Why writes to the file fail, for a save that came out wrong; fallback
/// when the system reports nothing.
std::string WriteFailure(const Image_TemporaryFile& file, const std::string& fallback) {
    const std::error_code error = Image_FileSystem::ProbeWrite(file.File());
    return error ? error.message() : fallback;
}

} // namespace

std::string Image_SavePictureFile(Image_AlienPixMap& picture, const fs::path& name) {
    if (const std::string problem = NameProblem(name); !problem.empty()) {
        return problem;
    }
    std::error_code error;
    const fs::path target = FinalTarget(name, error);
    if (error) {
        return error.message();
    }
    bool exists = false;
    if (const std::string problem = TargetProblem(target, exists); !problem.empty()) {
        return problem;
    }

    Image_TemporaryFile temporary(target, error);
    if (error) {
        return error.message();
    }
    const std::string occtName =
        Base_FileName::ToOcctPath(Base_FileName::FromPath(temporary.Path()));
    if (!picture.Save(TCollection_AsciiString(occtName.c_str()))) {
        return WriteFailure(temporary, "the picture cannot be encoded");
    }
    // After the encoder has written it: the replaced file's mode may not let
    // its new owner write.
    if (exists) {
        Image_FileSystem::CopyAccess(target, temporary.File());
    }
    if (const std::error_code flushed = Image_FileSystem::FlushToDisk(temporary.File())) {
        return flushed.message();
    }
    const std::string damage =
        Image_CheckPictureFile(temporary.Path(), picture.SizeX(), picture.SizeY());
    if (!damage.empty()) {
        return WriteFailure(temporary, damage);
    }
    if (const std::error_code moved = temporary.MoveOver(target)) {
        return moved.message();
    }
    return std::string();
}

} // namespace internal
} // namespace velmor
