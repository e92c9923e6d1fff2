#include "SystemDirectory.h"

#include "LastError.h"
#include "QueryTwice.h"
#include "WideString.h"

namespace driverapi {

namespace {

// The system directory into a block with `extraChars` zero-filled characters
// behind its terminator; `length` is its length without the terminator.
LocalString systemDirectoryWithRoom(std::size_t extraChars, uint32_t& length) {
    Platform& platform = currentPlatform();
    return QueryTwice<char16_t>(
        // The size protocol: with no room, the size needed including the terminator.
        [&] { return platform.getSystemDirectory(nullptr, 0); },
        [&](uint32_t size) { return CharBytes(size + extraChars); },
        [&](char16_t* buffer, uint32_t size) {
            length = platform.getSystemDirectory(buffer, size);
            // The length must leave room for the terminator inside the buffer.
            return length != 0 && length < size;
        });
}

} // namespace

LocalString SystemDirectoryFilePath(const char16_t* fileName) {
    if (!fileName)
        return LocalString();
    const std::size_t nameLength = WideLength(fileName);
    uint32_t length = 0;
    // Room for a backslash and the name; the terminator is the zero fill.
    LocalString path = systemDirectoryWithRoom(nameLength + 1, length);
    if (!path)
        return path;
    char16_t* end = path.get() + length;
    if (end[-1] != u'\\')
        *end++ = u'\\';
    for (std::size_t i = 0; i < nameLength; ++i)
        end[i] = fileName[i];
    return path;
}

LocalString CopySystemDirectory() {
    setLastError(kErrorSuccess);
    uint32_t length = 0;
    return systemDirectoryWithRoom(0, length);
}

} // namespace driverapi
