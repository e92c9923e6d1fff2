// A file name that OCCT's file functions open as the file the user named.
#ifndef VELMOR_IMPORT_OCCTFILENAME_HXX
#define VELMOR_IMPORT_OCCTFILENAME_HXX

#include <velmor/Base_UniqueOwner.hxx>

#include <velmor/Base_UTF16String.hxx>

#include <string>

namespace velmor::internal {

struct FileDescriptorTraits {
    static int Empty() noexcept { return -1; }
    static void Close(int fd) noexcept;
};
using UniqueFileDescriptor = Base_UniqueOwner<int, FileDescriptorTraits>;

/// OCCT's readers take char* names as UTF-8 and garble other bytes, so a
/// Linux name that is not UTF-8 would open another file or none. Such a name
/// is reached through /proc/self/fd instead: through its folder when only
/// the folder's name is not UTF-8 (so files beside it, such as a glTF
/// file's buffers, are still found), else through the file itself. The
/// descriptors stay open as long as this object.
class OcctFileName {
public:
    explicit OcctFileName(const Base_UTF16String& name);

    const std::string& Get() const { return myName; }

private:
    UniqueFileDescriptor myDescriptor;
    std::string myName;
};

} // namespace velmor::internal

#endif
