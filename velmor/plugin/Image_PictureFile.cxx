#include <Image_PictureFile.hxx>

#include <Image_FileSystem.hxx>
#include <Image_PictureFileCheck.hxx>
#include <Image_PictureTarget.hxx>
#include <Image_TemporaryFile.hxx>

#include <velmor/Base_FileName.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <system_error>

namespace velmor {
namespace internal {

namespace {

namespace fs = std::filesystem;

/// Why writes to the file fail, for a save that came out wrong; fallback
/// when the system reports nothing.
std::string WriteFailure(const Image_TemporaryFile& file, const std::string& fallback) {
    const std::error_code error = Image_FileSystem::ProbeWrite(file.File());
    return error ? error.message() : fallback;
}

} // namespace

std::string Image_SavePictureFile(Image_AlienPixMap& picture, const fs::path& name) {
    const Image_PictureTarget target = Image_FindPictureTarget(name);
    if (!target.problem.empty()) {
        return target.problem;
    }

    std::error_code error;
    Image_TemporaryFile temporary(target.file, error);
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
    if (target.exists) {
        Image_FileSystem::CopyAccess(target.file, temporary.File());
    }
    if (const std::error_code flushed = Image_FileSystem::FlushToDisk(temporary.File())) {
        return flushed.message();
    }
    const std::string damage =
        Image_CheckPictureFile(temporary.Path(), picture.SizeX(), picture.SizeY());
    if (!damage.empty()) {
        return WriteFailure(temporary, damage);
    }
    if (const std::error_code moved = temporary.MoveOver(target.file)) {
        return moved.message();
    }
    return std::string();
}

} // namespace internal
} // namespace velmor
