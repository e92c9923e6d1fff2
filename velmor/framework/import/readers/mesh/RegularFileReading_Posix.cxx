// Regular files read on POSIX systems: the type is checked with stat before
// open (a FIFO would block), and again with fstat on what was opened.
#include "RegularFileReading.hxx"

#include <velmor/Base_UniqueOwner.hxx>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmor::internal {

namespace {
// Base_UniqueOwner closes the descriptor on every return. -1, which is what open returns on
// failure, means nothing is owned.
struct DescriptorTraits {
    static int Empty() noexcept { return -1; }
    static void Close(int fd) noexcept { ::close(fd); }
};
using Descriptor = Base_UniqueOwner<int, DescriptorTraits>;

// Device and inode number together identify one file, whatever path reached it.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           std::optional<std::uint64_t> bytes,
                                           std::uint64_t maxWhole, Bytes& out) {
    // The type is known before opening: opening a FIFO blocks, and opening
    // some devices does something.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        return FileErrorText(std::error_code(errno, std::generic_category()));
    }
    if (!S_ISREG(named.st_mode)) {
        return std::string("not a regular file");
    }
    // O_NONBLOCK keeps the open from blocking if a FIFO replaced the file after the stat. O_NOCTTY
    // keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out
    // of child processes.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        return FileErrorText(std::error_code(errno, std::generic_category()));
    }
    struct stat opened {};
    if (::fstat(fd.Get(), &opened) != 0) {
        return FileErrorText(std::error_code(errno, std::generic_category()));
    }
    // Comparing the stat taken before open with the fstat taken after catches a path that was
    // replaced between the two calls.
    if (!S_ISREG(opened.st_mode) || !SameFile(named, opened)) {
        return std::string("the file changed while it was opened");
    }
    struct stat input {};
    // If the standard input cannot be examined, this check is skipped rather than failing the
    // read.
    if (::fstat(STDIN_FILENO, &input) == 0 && SameFile(input, opened)) {
        return std::string("it is the standard input");
    }
    // The size is taken once from the opened file, and no more than it (or the declared count) is
    // read, so later growth is ignored.
    const auto size = static_cast<std::uint64_t>(opened.st_size);
    if (std::optional<std::string> problem = SizeProblem(size, bytes, maxWhole)) {
        return problem;
    }
    const std::uint64_t wanted = bytes ? *bytes : size;
    out.assign(static_cast<std::size_t>(wanted), 0);
    std::uint64_t done = 0;
    while (done < wanted) {
        // Reads at most 16 MiB (1 << 24 bytes) per call. A 40 MiB file needs at least three reads,
        // of 16, 16 and 8 MiB.
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(wanted - done, 1u << 24));
        const ssize_t got = ::read(fd.Get(), out.data() + done, chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return FileErrorText(std::error_code(errno, std::generic_category()));
        }
        // End of file before wanted bytes have arrived means the file became shorter than its size
        // when it was opened.
        if (got == 0) {
            return std::string("the file shrank while it was read");
        }
        done += static_cast<std::uint64_t>(got);
    }
    return std::nullopt;
}

bool IsRegularFile(const std::filesystem::path& path) {
    struct stat named {};
    return ::stat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode);
}

} // namespace velmor::internal
