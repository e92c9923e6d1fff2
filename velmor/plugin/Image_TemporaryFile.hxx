// The file a picture is saved into before it replaces the target.
#ifndef VELMOR_IMAGE_TEMPORARYFILE_HXX
#define VELMOR_IMAGE_TEMPORARYFILE_HXX

#include <Image_FileSystem.hxx>

#include <filesystem>
#include <system_error>

namespace velmor {
namespace internal {

/// A new, empty file beside the target, created exclusively under a short
/// hidden name with the target's extension (so the encoder picks the same
/// format, and a target name of any valid length leaves room for it). It is
/// removed when the owner goes, unless it was moved over the target.
class Image_TemporaryFile {
public:
    /// Check error: on failure Path() is empty.
    Image_TemporaryFile(const std::filesystem::path& target, std::error_code& error);
    ~Image_TemporaryFile();
    Image_TemporaryFile(const Image_TemporaryFile&) = delete;
    Image_TemporaryFile& operator=(const Image_TemporaryFile&) = delete;

    const std::filesystem::path& Path() const { return myPath; }
    /// Open for writing until MoveOver.
    const Image_FileHandle& File() const { return myFile; }

    /// Closes the file and moves it over target; from then on it is not
    /// ours to remove.
    std::error_code MoveOver(const std::filesystem::path& target);

private:
    std::filesystem::path myPath;
    Image_FileHandle myFile;
};

} // namespace internal
} // namespace velmor

#endif
