/*
 * Builds paths inside the system directory. Each function asks the platform for the directory's
 * size with no buffer, then calls again with a buffer of that size.
 */
#include "SystemDirectory.h"

#include "LastError.h"
#include "WideString.h"

namespace driverapi {

LocalString SystemDirectoryFilePath(const char16_t* fileName) {
    if (!fileName)
        return LocalString();
    Platform& platform = currentPlatform();
    // The size includes the terminator: a 19-character directory gives 20.
    uint32_t size = platform.getSystemDirectory(nullptr, 0);
    if (size == 0)
        return LocalString();
    std::size_t nameLength = WideLength(fileName);
    // Example: a 19-character directory (size 20) and a 5-character name need 19 + 1 separator + 5
    // = 25 characters, and the 26 allocated leave one for the terminator.
    LocalString path = allocateString(nameLength + size + 1);
    if (!path)
        return path;
    uint32_t length = platform.getSystemDirectory(path.get(), size);
    // If the second call does not fit the first call's size (for example, the directory changed in
    // between), no path is returned.
    if (length == 0 || length >= size)
        return LocalString();
    char16_t* end = path.get() + length;
    if (length == 0 || end[-1] != u'\\')
        *end++ = u'\\';
    for (std::size_t i = 0; i < nameLength; ++i)
        end[i] = fileName[i];
    // The terminator is the zero fill.
    return path;
}

LocalString CopySystemDirectory() {
    // The last error is cleared first, so a failure here reflects what the platform calls set.
    setLastError(kErrorSuccess);
    Platform& platform = currentPlatform();
    uint32_t size = platform.getSystemDirectory(nullptr, 0);
    LocalString directory = allocateString(size);
    if (!directory)
        return directory;
    uint32_t length = platform.getSystemDirectory(directory.get(), size);
    // The length must leave room for the terminator inside the buffer.
    if (length == 0 || length >= size)
        directory.reset();
    return directory;
}

} // namespace driverapi
