// File names between the framework's UTF-16 text and the operating system.
#ifndef VELMOR_BASE_FILENAME_HXX
#define VELMOR_BASE_FILENAME_HXX

#include <velmor/Base_UTF16String.hxx>

#include <filesystem>
#include <string>

namespace velmor {

/// File names on POSIX systems are bytes and need not be UTF-8. In framework
/// text a byte that is not part of valid UTF-8 is kept as the unpaired
/// surrogate U+DC80 + byte, so any name the system gives comes back exactly
/// (the scheme Python calls "surrogateescape"). On Windows names are UTF-16
/// already and pass unchanged.
class VELMOR_CORE_EXPORT Base_FileName {
public:
    /// The name as the system spells it.
    static std::filesystem::path ToPath(const Base_UTF16String& name);
    /// Framework text of a name the system gave.
    static Base_UTF16String FromPath(const std::filesystem::path& path);
    /// For OCCT's file functions, which take char*: the name's bytes on
    /// POSIX, UTF-8 on Windows (where OCCT widens it again).
    static std::string ToOcctPath(const Base_UTF16String& name);
    /// For messages: UTF-8, each byte that is not UTF-8 shown as \xHH, and
    /// so is each byte of a control character (line breaks, escapes, the
    /// C1 controls), so a name shown is one line that cannot drive a terminal.
    static std::string ToDisplayText(const Base_UTF16String& name);
};

} // namespace velmor

#endif
