/*
 * Windows implementation of the save's file system calls, on Win32 handles, with errors reported
 * in the system category except the portable file_exists from CreateNew. MoveOver replaces the
 * target through ReplaceFileW, which keeps the old file's attributes and security, so CopyAccess
 * has nothing to do here. MayWrite answers from the read-only attribute first and then from a
 * trial open, and ProbeWrite finds a write failure by appending zeros and flushing.
 */
#include <Image_FileSystem.hxx>

#include <windows.h>

namespace velmor {
namespace internal {

namespace {

// GetLastError belongs to the most recent failing Win32 call, so each caller reads it straight
// after that call, before anything else can overwrite it.
std::error_code LastError() {
    return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

} // namespace

// A failed CreateFileW returns INVALID_HANDLE_VALUE, not null, so that is the empty value the
// handle owner holds.
Image_NativeFile Image_NativeFileTraits::Empty() noexcept {
    return INVALID_HANDLE_VALUE;
}

void Image_NativeFileTraits::Close(Image_NativeFile file) noexcept {
    ::CloseHandle(file);
}

namespace Image_FileSystem {

Image_FileHandle CreateNew(const std::filesystem::path& path, std::error_code& error) {
    // Shared for writing: the encoder opens the file again by name.
    Image_FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
        error.clear();
    } else {
        const DWORD code = ::GetLastError();
        // Said the portable way, so that callers can try another name.
        error = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS
                    ? std::make_error_code(std::errc::file_exists)
                    : std::error_code(static_cast<int>(code), std::system_category());
    }
    return file;
}

std::error_code FlushToDisk(const Image_FileHandle& file) {
    return ::FlushFileBuffers(file.Get()) ? std::error_code() : LastError();
}

std::error_code ProbeWrite(const Image_FileHandle& file) {
    // INVALID_SET_FILE_POINTER can also be a real low position, so the failure is confirmed by a
    // non-zero last error.
    if (::SetFilePointer(file.Get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        ::GetLastError() != NO_ERROR) {
        return LastError();
    }
    static constexpr DWORD theBlock = 64 * 1024;
    const char zeros[theBlock] = {};
    // Sixteen blocks of 64 KiB make the megabyte the header promises: 16 × 65536 = 1048576 bytes.
    for (int i = 0; i < 16; ++i) {
        DWORD written = 0;
        if (!::WriteFile(file.Get(), zeros, theBlock, &written, nullptr)) {
            return LastError();
        }
        // A short write that reports no error is still a failure, and it is given as a full disk.
        if (written != theBlock) {
            return std::error_code(ERROR_DISK_FULL, std::system_category());
        }
    }
    return FlushToDisk(file);
}

bool MayWrite(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = LastError();
        return false;
    }
    // The read-only attribute refuses writing whatever the security allows, so the answer is false
    // without opening the file.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        return false;
    }
    // The access the file's security grants the caller.
    const Image_FileHandle probe(::CreateFileW(
        path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Opening for GENERIC_WRITE tests the security descriptor against the caller; the probe handle
    // is closed when it leaves scope.
    if (probe) {
        return true;
    }
    // Only a denied access means no; any other failure, such as a sharing violation, becomes an
    // error because the right cannot be told.
    if (::GetLastError() == ERROR_ACCESS_DENIED) {
        return false;
    }
    error = LastError();
    return false;
}

void CopyAccess(const std::filesystem::path&, const Image_FileHandle&) {
    // ReplaceFileW in MoveOver keeps the replaced file's attributes and
    // security descriptor.
}

std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    // ReplaceFileW takes the file being replaced first and the replacement second, and it fails
    // when to does not exist yet.
    if (::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr)) {
        return std::error_code();
    }
    // Any failure other than a missing target is returned as it is.
    if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
        return LastError();
    }
    // Nothing to replace yet.
    if (!::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // MOVEFILE_WRITE_THROUGH makes the move return only once it has been flushed to the
        // device.
        return LastError();
    }
    return std::error_code();
}

// Process ids differ between processes running at the same time.
unsigned long ProcessNumber() noexcept {
    return static_cast<unsigned long>(::GetCurrentProcessId());
}

} // namespace Image_FileSystem

} // namespace internal
} // namespace velmor
