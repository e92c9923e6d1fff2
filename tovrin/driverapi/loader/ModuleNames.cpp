/*
 * Compares module file names without regard to case or a ".dll" extension, and gives a bare name
 * its default extension. ModuleFileNameMatches keeps only the part of a registered entry after its
 * last backslash, then splits both names with ExtensionStart, so "x\\nvfoo.DLL" and "nvfoo" match.
 * WithDefaultExtension uses the same split to decide whether to add ".dll".
 */
#include "ModuleNames.h"

#include "BoundedCopy.h"
#include "WideString.h"

namespace driverapi {

namespace {
// Returns the part after the last backslash, or the whole entry when it has none.
const char16_t* fileNamePart(const char16_t* entry) {
    const char16_t* part = entry;
    for (const char16_t* c = entry; *c != u'\0'; ++c)
        if (*c == u'\\')
            part = c + 1;
    return part;
}

bool emptyOrDll(const char16_t* extension, std::size_t length) {
    return length == 0 || (length == 4 && EqualsIgnoreCaseN(extension, u".dll", 4));
}
} // namespace

std::size_t ExtensionStart(const char16_t* name, std::size_t length) {
    for (std::size_t i = length; i-- > 1;) {
        if (name[i] == u'\\')
            return length;
        if (name[i] == u'.')
            return i;
    }
    return length;
}

bool ModuleFileNameMatches(const char16_t* entry, const char16_t* module) {
    const char16_t* file = fileNamePart(entry);
    if (EqualsIgnoreCase(file, module))
        return true;
    std::size_t fileLength = WideLength(file);
    std::size_t moduleLength = WideLength(module);
    std::size_t fileStem = ExtensionStart(file, fileLength);
    std::size_t moduleStem = ExtensionStart(module, moduleLength);
    // Otherwise the stems must be equally long and equal, and each extension must be absent or
    // ".dll", so "a.sys" never matches "a".
    return fileStem == moduleStem && emptyOrDll(file + fileStem, fileLength - fileStem) &&
           emptyOrDll(module + moduleStem, moduleLength - moduleStem) &&
           EqualsIgnoreCaseN(file, module, fileStem);
}

LocalString WithDefaultExtension(const char16_t* name) {
    if (!name)
        return LocalString();
    std::size_t length = WideLength(name);
    std::size_t extension = ExtensionStart(name, length);
    if (extension == length) {
        // Example: "nvapi" has length 5, so 2*(5+4)+2 = 20 bytes hold "nvapi.dll" and its zero
        // terminator.
        uint64_t bytes = 2 * (uint64_t(length) + 4) + 2;
        LocalString withDll = allocateBlock<char16_t>(static_cast<std::size_t>(bytes));
        if (withDll && (CopyBytes(withDll.get(), bytes, name) != kCopyOk ||
                        AppendBytes(withDll.get(), bytes, u".dll") != kCopyOk))
            withDll.reset();
        return withDll;
    }
    if (extension + 1 == length)
        return DuplicateStringPrefix(name, static_cast<int64_t>(extension));
    return DuplicateString(name);
}

} // namespace driverapi
