/*
 * Restates the loader's string and path rules over std::u16string values, with no raw buffers or
 * failed allocations. The fuzz checks compare these results with those of the C-string code.
 */
#include "ReferenceStrings.h"

namespace fuzz::reference {

namespace {
bool isSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}
bool isLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool emptyOrDll(const std::u16string& extension) {
    return extension.empty() || lowerAscii(extension) == u".dll";
}
std::u16string fileName(const std::u16string& entry) {
    std::size_t slash = entry.rfind(u'\\');
    return slash == std::u16string::npos ? entry : entry.substr(slash + 1);
}
} // namespace

std::u16string lowerAscii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return text;
}

bool isAbsolutePath(const std::u16string& text) {
    if (!text.empty() && isSeparator(text[0]))
        return true;
    return text.size() >= 3 && isLetter(text[0]) && text[1] == u':' && isSeparator(text[2]);
}

bool hasPathSeparator(const std::u16string& text) {
    return text.find_first_of(u"\\/") != std::u16string::npos;
}

std::size_t extensionStart(const std::u16string& name) {
    // Scans back from the last unit down to index 1, so a leading dot is never an extension and a
    // backslash ends the search: "a.b\c" gives 5 (none), "x.dll" gives 1.
    for (std::size_t i = name.size(); i-- > 1;) {
        if (name[i] == u'\\')
            return name.size();
        if (name[i] == u'.')
            return i;
    }
    return name.size();
}

// Compares only the part after the last backslash, either whole or as equal stems whose extensions
// are each empty or ".dll"; "foo" therefore matches "FOO.DLL".
bool moduleFileNameMatches(const std::u16string& entry, const std::u16string& module) {
    std::u16string file = fileName(entry);
    if (lowerAscii(file) == lowerAscii(module))
        return true;
    std::size_t fileStem = extensionStart(file);
    std::size_t moduleStem = extensionStart(module);
    return fileStem == moduleStem && emptyOrDll(file.substr(fileStem)) &&
           emptyOrDll(module.substr(moduleStem)) &&
           lowerAscii(file.substr(0, fileStem)) == lowerAscii(module.substr(0, moduleStem));
}

std::u16string withDefaultExtension(const std::u16string& name) {
    std::size_t extension = extensionStart(name);
    // "a" becomes "a.dll", "a." loses its trailing dot and becomes "a", and any other extension is
    // kept.
    if (extension == name.size())
        return name + u".dll";
    if (extension + 1 == name.size())
        return name.substr(0, extension);
    return name;
}

std::u16string joinPath(const std::u16string& directory, const std::u16string& name) {
    bool separator =
        !directory.empty() && directory.back() != u'\\' && !name.empty() && name.front() != u'\\';
    return directory + (separator ? u"\\" : u"") + name;
}

std::optional<std::u16string> duplicatePrefix(const std::u16string& text, int64_t count) {
    // A count in range returns a prefix of at most count units; substr clips it to the text.
    if (count < 0 || count > 2147483646)
        return std::nullopt;
    return text.substr(0, static_cast<std::size_t>(count));
}

uint32_t buildNumber(uint32_t type, const std::string& bytes) {
    constexpr uint32_t kRegSz = 1;
    if (type != kRegSz || bytes.empty())
        return 0;
    // The reader adds zero bytes behind string data; decode the same way.
    std::string padded = bytes + std::string(2 + (bytes.size() & 1), '\0');
    uint32_t value = 0;
    for (std::size_t i = 0; i + 1 < padded.size(); i += 2) {
        auto unit = static_cast<char16_t>(static_cast<uint8_t>(padded[i]) |
                                          (static_cast<uint8_t>(padded[i + 1]) << 8));
        if (unit == u'\0')
            break;
        if (unit < u'0' || unit > u'9')
            return 0;
        // Unsigned arithmetic, so a very long run of digits wraps around.
        value = value * 10 + static_cast<uint32_t>(unit - u'0');
    }
    return value;
}

} // namespace fuzz::reference
