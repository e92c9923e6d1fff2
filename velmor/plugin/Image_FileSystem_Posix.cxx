#include <Image_FileSystem.hxx>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmor {
namespace internal {

namespace {

std::error_code LastError() {
    return std::error_code(errno, std::generic_category());
}

/// write() in full, across partial writes and interruptions.
std::error_code WriteAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return std::error_code();
}

} // namespace

Image_NativeFile Image_NativeFileTraits::Empty() noexcept {
    return -1;
}

void Image_NativeFileTraits::Close(Image_NativeFile file) noexcept {
    ::close(file);
}

namespace Image_FileSystem {

Image_FileHandle CreateNew(const std::filesystem::path& path, std::error_code& error) {
    // O_EXCL also refuses a dangling link, so nothing is written elsewhere.
    Image_FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    error = file ? std::error_code() : LastError();
    return file;
}

std::error_code FlushToDisk(const Image_FileHandle& file) {
    while (::fsync(file.Get()) != 0) {
        if (errno != EINTR) {
            return LastError();
        }
    }
    return std::error_code();
}

std::error_code ProbeWrite(const Image_FileHandle& file) {
    if (::lseek(file.Get(), 0, SEEK_END) < 0) {
        return LastError();
    }
    static constexpr std::size_t theBlock = 64 * 1024;
    const char zeros[theBlock] = {};
    for (int i = 0; i < 16; ++i) {
        if (const std::error_code error = WriteAll(file.Get(), zeros, theBlock)) {
            return error;
        }
    }
    return FlushToDisk(file);
}

bool MayWrite(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    // The effective ids decide, as they do when the file is opened.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) {
        return true;
    }
    if (errno == EACCES || errno == EPERM) {
        return false;
    }
    error = LastError();
    return false;
}

void CopyAccess(const std::filesystem::path& original, const Image_FileHandle& file) {
    struct stat status {};
    if (::stat(original.c_str(), &status) != 0) {
        return;
    }
    // The owner first: changing it may clear the set-id bits the mode restores.
    if (::fchown(file.Get(), status.st_uid, status.st_gid) != 0) {
        // Not the owner's to give away: keep ours, but still try the group.
        [[maybe_unused]] const int ignored =
            ::fchown(file.Get(), static_cast<uid_t>(-1), status.st_gid);
    }
    ::fchmod(file.Get(), status.st_mode & 07777);
}

std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return LastError();
    }
    // The new directory entry reaches the device too; the rename has
    // happened either way, so a failure here changes nothing.
    std::filesystem::path folder = to.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const Image_FileHandle directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory) {
        ::fsync(directory.Get());
    }
    return std::error_code();
}

unsigned long ProcessNumber() noexcept {
    return static_cast<unsigned long>(::getpid());
}

} // namespace Image_FileSystem

} // namespace internal
} // namespace velmor
