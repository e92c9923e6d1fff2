// Regular files read on Windows: only disk files are read (a pipe or a
// console device would block), and never the handle of the standard input.
#include "RegularFileReading.hxx"

#include <velmor/Base_UniqueOwner.hxx>

#include <algorithm>
#include <system_error>

#include <windows.h>

namespace velmor::internal {

namespace {
// Base_UniqueOwner closes the handle on every return. INVALID_HANDLE_VALUE, which is what
// CreateFileW returns on failure, means nothing is owned.
struct HandleTraits {
    static HANDLE Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) noexcept { ::CloseHandle(handle); }
};
using FileHandle = Base_UniqueOwner<HANDLE, HandleTraits>;

// Windows error codes belong to the system category, unlike the errno values used by the POSIX
// reader.
std::string LastErrorText() {
    return FileErrorText(
        std::error_code(static_cast<int>(::GetLastError()), std::system_category()));
}

// The volume serial number together with the file index, split into two halves, identifies one
// file.
bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

bool IsStandardInput(const BY_HANDLE_FILE_INFORMATION& opened) {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION info{};
    // Only a standard input that is a disk file can match. A console or pipe input, a missing one,
    // or one whose information cannot be read never does.
    return input != nullptr && input != INVALID_HANDLE_VALUE &&
           ::GetFileType(input) == FILE_TYPE_DISK && ::GetFileInformationByHandle(input, &info) &&
           SameFile(info, opened);
}
} // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           std::optional<std::uint64_t> bytes,
                                           std::uint64_t maxWhole, Bytes& out) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return LastErrorText();
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::string("not a regular file");
    }
    // Sharing read, write and delete lets the file be read even while another program holds it
    // open.
    const FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return LastErrorText();
    }
    BY_HANDLE_FILE_INFORMATION opened{};
    // GetFileType on the opened handle rejects pipes, consoles and other non-disk handles that the
    // attributes did not reveal.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.Get(), &opened) ||
        (opened.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::string("not a regular file");
    }
    if (IsStandardInput(opened)) {
        return std::string("it is the standard input");
    }
    // The size arrives in two 32-bit halves: high 1 and low 16 give 4 GiB plus 16 bytes.
    const std::uint64_t size =
        (static_cast<std::uint64_t>(opened.nFileSizeHigh) << 32) | opened.nFileSizeLow;
    if (std::optional<std::string> problem = SizeProblem(size, bytes, maxWhole)) {
        return problem;
    }
    const std::uint64_t wanted = bytes ? *bytes : size;
    out.assign(static_cast<std::size_t>(wanted), 0);
    std::uint64_t done = 0;
    while (done < wanted) {
        // Each piece is at most 16 MiB, so the cast to DWORD loses nothing.
        const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(wanted - done, 1u << 24));
        DWORD got = 0;
        if (!::ReadFile(file.Get(), out.data() + done, chunk, &got, nullptr)) {
            return LastErrorText();
        }
        // A successful read of zero bytes before wanted is reached means the file ended early.
        if (got == 0) {
            return std::string("the file shrank while it was read");
        }
        done += got;
    }
    return std::nullopt;
}

bool IsRegularFile(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // Unlike ReadRegularFile, this also refuses paths whose attributes mark a device.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
}

} // namespace velmor::internal
