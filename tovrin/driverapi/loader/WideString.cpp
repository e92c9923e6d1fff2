/*
 * Implements the loader's wide-string helpers: length, ASCII-only case mapping and comparison,
 * path-shape tests, and copying or joining into fresh blocks from allocateString or allocateBlock
 * through the bounded copy routines. The comparisons stop at the first differing unit or at a
 * shared terminator, so reading never goes past the shorter string. Each producer returns an empty
 * LocalString on null input, failed allocation or a copy that does not report kCopyOk; the reset
 * releases the partly filled block.
 */
#include "WideString.h"

#include "BoundedCopy.h"

namespace driverapi {

std::size_t WideLength(const char16_t* text) {
    std::size_t length = 0;
    while (text[length] != u'\0')
        ++length;
    return length;
}

// Adding 32 maps 'A' (0x41) to 'a' (0x61); every unit outside A to Z comes back unchanged.
char16_t AsciiToLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
char16_t AsciiToUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}
bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The mismatch test comes before the terminator test, so a string that ends early fails against
// the other's next character. Example: "Ab" and "aB" with count 5 match at 0 and 1, then both hold
// '\0' at 2, giving true.
bool EqualsIgnoreCaseN(const char16_t* a, const char16_t* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (AsciiToLower(a[i]) != AsciiToLower(b[i]))
            return false;
        if (a[i] == u'\0')
            return true;
    }
    return true;
}

bool EqualsIgnoreCase(const char16_t* a, const char16_t* b) {
    for (std::size_t i = 0;; ++i) {
        if (AsciiToLower(a[i]) != AsciiToLower(b[i]))
            return false;
        if (a[i] == u'\0')
            return true;
    }
}

// A text shorter than the prefix returns false at its own terminator.
bool StartsWithIgnoreCase(const char16_t* text, const char16_t* prefix) {
    return EqualsIgnoreCaseN(text, prefix, WideLength(prefix));
}

bool HasPathSeparator(const char16_t* text) {
    for (; *text != u'\0'; ++text)
        if (*text == u'\\' || *text == u'/')
            return true;
    return false;
}

bool IsAbsolutePath(const char16_t* text) {
    auto separator = [](char16_t c) { return c == u'\\' || c == u'/'; };
    if (separator(text[0]))
        return true;
    // Short-circuiting reads text[1] only after a letter and text[2] only after a colon, so an
    // empty or one-unit string is never overread.
    return IsAsciiLetter(text[0]) && text[1] == u':' && separator(text[2]);
}

LocalString DuplicateString(const char16_t* text) {
    if (!text)
        return LocalString();
    // The count includes the terminator.
    std::size_t chars = WideLength(text) + 1;
    LocalString copy = allocateString(chars);
    if (copy && CopyChars(copy.get(), chars, text) != kCopyOk)
        copy.reset();
    return copy;
}

LocalString DuplicateStringPrefix(const char16_t* text, int64_t count) {
    if (!text || count < 0 || static_cast<uint64_t>(count) > kMaxCopyCount)
        return LocalString();
    std::size_t length = WideLength(text);
    // kept is the smaller of length and count, so "abcdef" with count 3 gives "abc" in a block of
    // 4 units.
    std::size_t kept =
        length < static_cast<std::size_t>(count) ? length : static_cast<std::size_t>(count);
    LocalString copy = allocateString(kept + 1);
    if (copy && CopyCharsN(copy.get(), kept + 1, text, kept) != kCopyOk)
        copy.reset();
    return copy;
}

LocalString JoinPath(const char16_t* directory, const char16_t* name) {
    if (!directory)
        return DuplicateString(name);
    if (!name)
        return DuplicateString(directory);
    std::size_t directoryLength = WideLength(directory);
    std::size_t nameLength = WideLength(name);
    // Only the backslash counts on either side of the join.
    bool separator = directoryLength != 0 && directory[directoryLength - 1] != u'\\' &&
                     nameLength != 0 && name[0] != u'\\';
    // Size in bytes including the terminator; "C:\d" (4 units) joined with "x.dll" (5 units) needs
    // a separator: 2*(4+1+5)+2 = 22.
    uint64_t bytes = 2 * (uint64_t(directoryLength) + (separator ? 1 : 0) + nameLength) + 2;
    LocalString joined = allocateBlock<char16_t>(static_cast<std::size_t>(bytes));
    if (!joined)
        return joined;
    if (CopyBytes(joined.get(), bytes, directory) != kCopyOk ||
        (separator && AppendBytes(joined.get(), bytes, u"\\") != kCopyOk) ||
        AppendBytes(joined.get(), bytes, name) != kCopyOk)
        joined.reset();
    return joined;
}

} // namespace driverapi
