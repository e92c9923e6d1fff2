// The few system calls a careful save needs that the standard library does
// not offer: exclusive creation, flushing to the device, the caller's right
// to write a file, keeping a replaced file's access, renaming over a file.
// One implementation per system (Image_FileSystem_Posix.cxx,
// Image_FileSystem_Windows.cxx); the rest of the save is portable.
#ifndef VELMOR_IMAGE_FILESYSTEM_HXX
#define VELMOR_IMAGE_FILESYSTEM_HXX

#include <velmor/Base_UniqueOwner.hxx>

#include <filesystem>
#include <system_error>

namespace velmor {
namespace internal {

#if defined(_WIN32)
using Image_NativeFile = void*; // HANDLE
#else
using Image_NativeFile = int; // file descriptor
#endif

struct Image_NativeFileTraits {
    static Image_NativeFile Empty() noexcept;
    static void Close(Image_NativeFile file) noexcept;
};

/// A file the save opened for writing; closed when the owner goes.
using Image_FileHandle = Base_UniqueOwner<Image_NativeFile, Image_NativeFileTraits>;

namespace Image_FileSystem {

/// Creates path for writing; fails (file_exists) when anything, a link
/// included, already has that name. The file's permissions are the system
/// default for new files.
Image_FileHandle CreateNew(const std::filesystem::path& path, std::error_code& error);

/// Writes the file's data and size through to the device.
std::error_code FlushToDisk(const Image_FileHandle& file);

/// Why writing more to the file fails now, found by appending zeros to it
/// (up to a megabyte); no error when the writes succeed. For a file that is
/// about to be removed.
std::error_code ProbeWrite(const Image_FileHandle& file);

/// Whether the calling process may write the existing file path; an error
/// when that cannot be told (or the file system is read-only).
bool MayWrite(const std::filesystem::path& path, std::error_code& error);

/// Gives file the permissions of original and, where the caller may, its
/// owner. Best effort: a file system without permissions keeps its own.
void CopyAccess(const std::filesystem::path& original, const Image_FileHandle& file);

/// Moves from over to, replacing to atomically; the move is flushed to the
/// device where the system allows.
std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

/// A number that differs between processes running at the same time.
unsigned long ProcessNumber() noexcept;

} // namespace Image_FileSystem

} // namespace internal
} // namespace velmor

#endif
