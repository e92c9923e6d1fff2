#include "ReferencedFiles.hxx"

#include <velmor/Base_UniqueOwner.hxx>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmor::internal {

namespace {
struct DescriptorTraits {
    static int Empty() noexcept { return -1; }
    static void Close(int fd) noexcept { ::close(fd); }
};
using Descriptor = Base_UniqueOwner<int, DescriptorTraits>;

std::string SystemText(int error) {
    if (error == ENOENT || error == ENOTDIR) {
        return "file not found";
    }
    if (error == EACCES) {
        return "permission denied";
    }
    std::string text = std::error_code(error, std::generic_category()).message();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// True when path lies in folder or is folder itself (both canonical).
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto inFolder = folder.begin();
    auto inPath = path.begin();
    for (; inFolder != folder.end(); ++inFolder, ++inPath) {
        if (inFolder->empty() && std::next(inFolder) == folder.end()) {
            break; // a trailing separator
        }
        if (inPath == path.end() || *inPath != *inFolder) {
            return false;
        }
    }
    return true;
}

/// Reads the regular file at path: `bytes` bytes, or all of it.
std::optional<std::string> ReadRegular(const std::filesystem::path& path,
                                       std::optional<std::uint64_t> bytes, std::uint64_t maxWhole,
                                       Bytes& out) {
    // The type is known before opening: opening a FIFO blocks, and opening
    // some devices does something.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        return SystemText(errno);
    }
    if (!S_ISREG(named.st_mode)) {
        return std::string("not a regular file");
    }
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        return SystemText(errno);
    }
    struct stat opened {};
    if (::fstat(fd.Get(), &opened) != 0) {
        return SystemText(errno);
    }
    if (!S_ISREG(opened.st_mode) || !SameFile(named, opened)) {
        return std::string("the file changed while it was opened");
    }
    struct stat input {};
    if (::fstat(STDIN_FILENO, &input) == 0 && SameFile(input, opened)) {
        return std::string("it is the standard input");
    }
    const auto size = static_cast<std::uint64_t>(opened.st_size);
    if (bytes && *bytes > size) {
        return "it holds " + std::to_string(size) + " bytes, fewer than the " +
               std::to_string(*bytes) + " declared";
    }
    if (!bytes && size > maxWhole) {
        return "it holds " + std::to_string(size) + " bytes, more than the " +
               std::to_string(maxWhole) + " read of such a file";
    }
    const std::uint64_t wanted = bytes ? *bytes : size;
    out.assign(static_cast<std::size_t>(wanted), 0);
    std::uint64_t done = 0;
    while (done < wanted) {
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(wanted - done, 1u << 24));
        const ssize_t got = ::read(fd.Get(), out.data() + done, chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return SystemText(errno);
        }
        if (got == 0) {
            return std::string("the file shrank while it was read");
        }
        done += static_cast<std::uint64_t>(got);
    }
    return std::nullopt;
}
} // namespace

ReferencedFiles::ReferencedFiles(const std::filesystem::path& modelFile, bool allowOutside)
    : myFolder(modelFile.has_parent_path() ? modelFile.parent_path() : std::filesystem::path(".")),
      myAllowOutside(allowOutside) {
    std::error_code error;
    myCanonicalFolder = std::filesystem::canonical(myFolder, error);
    if (error) {
        myCanonicalFolder.clear();
    }
}

std::optional<std::string> ReferencedFiles::Resolve(const std::filesystem::path& base,
                                                    const std::string& reference,
                                                    std::filesystem::path& resolved) const {
    if (reference.empty()) {
        return std::string("an empty reference");
    }
    if (reference.find('\0') != std::string::npos) {
        return std::string("a reference with a NUL character");
    }
    const std::filesystem::path named(reference);
    const std::filesystem::path full = named.is_absolute() ? named : base / named;
    if (myAllowOutside) {
        resolved = full;
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(full, error);
    if (error) {
        return SystemText(error.value());
    }
    if (myCanonicalFolder.empty() || !IsWithin(canonical, myCanonicalFolder)) {
        return std::string("outside the model's folder (references there are read only when "
                           "the read options allow it)");
    }
    resolved = canonical;
    return std::nullopt;
}

std::optional<std::string> ReferencedFiles::Read(const std::filesystem::path& base,
                                                 const std::string& reference,
                                                 std::optional<std::uint64_t> bytes,
                                                 Bytes& out) const {
    std::filesystem::path resolved;
    if (std::optional<std::string> problem = Resolve(base, reference, resolved)) {
        return problem;
    }
    return ReadRegular(resolved, bytes, theMaxWholeFileBytes, out);
}

bool ReferencedFiles::Exists(const std::filesystem::path& base,
                             const std::string& reference) const {
    std::filesystem::path resolved;
    if (Resolve(base, reference, resolved)) {
        return false;
    }
    struct stat named {};
    return ::stat(resolved.c_str(), &named) == 0 && S_ISREG(named.st_mode);
}

std::optional<std::string> ReferencedFiles::ReadModel(const std::filesystem::path& path,
                                                      Bytes& out) {
    return ReadRegular(path, std::nullopt, std::numeric_limits<std::uint64_t>::max(), out);
}

} // namespace velmor::internal
