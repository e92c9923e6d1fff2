/*
 * Produces a char* file name that OCCT's readers can open. The name starts as
 * Base_FileName::ToOcctPath. On non-Windows systems, a name that contains escaped bytes is
 * replaced by a /proc/self/fd path whose descriptor the object keeps open. On Windows, no
 * descriptor is ever opened, so Close does nothing.
 */
#include "OcctFileName.hxx"

#include <velmor/Base_FileName.hxx>

#include <algorithm>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velmor::internal {

#if !defined(_WIN32)
namespace {
// True when any UTF-16 unit falls in the range 0xDC80 to 0xDCFF. The constructor treats such units
// as a sign that the name is not plain UTF-8.
bool HasEscapedBytes(const Base_UTF16String& text) {
    const Base_UTF16String::Storage& units = text.Units();
    return std::any_of(units.begin(), units.end(),
                       [](char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; });
}
} // namespace
#endif

#if defined(_WIN32)

void FileDescriptorTraits::Close(int) noexcept {}

OcctFileName::OcctFileName(const Base_UTF16String& name)
    : myName(Base_FileName::ToOcctPath(name)) {}

#else

void FileDescriptorTraits::Close(int fd) noexcept {
    ::close(fd);
}

OcctFileName::OcctFileName(const Base_UTF16String& name) : myName(Base_FileName::ToOcctPath(name)) {
    if (!HasEscapedBytes(name)) {
        return;
    }
    const std::filesystem::path path = Base_FileName::ToPath(name);
    const std::filesystem::path leaf = path.filename();
    // A bare file name has no parent path, so its folder is opened as ".".
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!HasEscapedBytes(Base_FileName::FromPath(leaf))) {
        // O_PATH only refers to the folder without reading it. The leaf name, which is plain
        // UTF-8, is then resolved inside that folder through the descriptor.
        myDescriptor.Reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (myDescriptor) {
            myName = "/proc/self/fd/" + std::to_string(myDescriptor.Get()) + "/" + leaf.native();
            return;
        }
    }
    // Used when the leaf itself has escaped bytes or the folder cannot be opened. If this open
    // fails too, myName keeps the ToOcctPath form.
    myDescriptor.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (myDescriptor) {
        myName = "/proc/self/fd/" + std::to_string(myDescriptor.Get());
    }
}

#endif

} // namespace velmor::internal
