/*
 * Implements the bounded copies: each public routine rejects an out-of-range capacity before
 * writing anything, turns a byte capacity into characters by halving it, and hands the work to
 * copyBounded, with the append routines first finding the existing terminator and copying into the
 * space behind it.
 */
#include "BoundedCopy.h"

namespace driverapi {

namespace {
bool validChars(std::size_t capacity) {
    return capacity >= 1 && capacity <= kMaxCopyChars;
}
bool validBytes(uint64_t capacity) {
    return capacity >= 2 && capacity <= kMaxCopyBytes;
}

// Copies up to `count` characters or the terminator, whichever comes first.
// Capacity is known valid here.
CopyResult copyBounded(char16_t* dest, std::size_t capacity, const char16_t* source,
                       std::size_t count) {
    std::size_t i = 0;
    while (i < count && source[i] != u'\0') {
        // Example: capacity 4, source "abcdef": a, b and c fill indexes 0 to 2, then at i = 3 only
        // the terminator fits, giving "abc" and kCopyInsufficientBuffer.
        if (i + 1 == capacity) {
            // No room left for the terminator: truncate.
            dest[i] = u'\0';
            return kCopyInsufficientBuffer;
        }
        dest[i] = source[i];
        ++i;
    }
    dest[i] = u'\0';
    return kCopyOk;
}

CopyResult appendBounded(char16_t* dest, std::size_t capacity, const char16_t* source) {
    std::size_t length = 0;
    while (length < capacity && dest[length] != u'\0')
        ++length;
    // No terminator within the capacity: the destination is left as it was.
    if (length == capacity)
        return kCopyInvalidParameter;
    return copyBounded(dest + length, capacity - length, source, kMaxCopyChars);
}
} // namespace

CopyResult CopyChars(char16_t* dest, std::size_t capacityChars, const char16_t* source) {
    if (!validChars(capacityChars))
        return kCopyInvalidParameter;
    return copyBounded(dest, capacityChars, source, kMaxCopyChars);
}

CopyResult CopyBytes(char16_t* dest, uint64_t capacityBytes, const char16_t* source) {
    if (!validBytes(capacityBytes))
        return kCopyInvalidParameter;
    // An odd byte count rounds down: 7 bytes give 3 characters, and 2 bytes leave room for the
    // terminator alone.
    return copyBounded(dest, static_cast<std::size_t>(capacityBytes / 2), source, kMaxCopyChars);
}

CopyResult CopyCharsN(char16_t* dest, std::size_t capacityChars, const char16_t* source,
                      std::size_t count) {
    if (!validChars(capacityChars))
        return kCopyInvalidParameter;
    if (count > kMaxCopyCount) {
        // The capacity is already known valid, so emptying the destination here keeps it
        // terminated.
        dest[0] = u'\0';
        return kCopyInvalidParameter;
    }
    return copyBounded(dest, capacityChars, source, count);
}

CopyResult AppendChars(char16_t* dest, std::size_t capacityChars, const char16_t* source) {
    if (!validChars(capacityChars))
        return kCopyInvalidParameter;
    return appendBounded(dest, capacityChars, source);
}

CopyResult AppendBytes(char16_t* dest, uint64_t capacityBytes, const char16_t* source) {
    if (!validBytes(capacityBytes))
        return kCopyInvalidParameter;
    return appendBounded(dest, static_cast<std::size_t>(capacityBytes / 2), source);
}

} // namespace driverapi
