// Owned wide strings and the string and path operations of the loader. Every
// returned string is a fresh zero-filled LocalAlloc block owned by the caller;
// null means failure. Case folding touches the ASCII letters only.
#pragma once

#include "PlatformOwners.h"

#include <cstddef>
#include <cstdint>

namespace driverapi {

std::size_t WideLength(const char16_t* text);
char16_t AsciiToLower(char16_t c);
char16_t AsciiToUpper(char16_t c);
bool IsAsciiLetter(char16_t c);
bool IsAsciiDigit(char16_t c);

// True if the first `count` characters of a and b agree ignoring ASCII case
// (both strings must hold at least that many characters, or end together).
bool EqualsIgnoreCaseN(const char16_t* a, const char16_t* b, std::size_t count);
bool EqualsIgnoreCase(const char16_t* a, const char16_t* b);
// True if `text` begins with `prefix`, compared over the prefix's length.
bool StartsWithIgnoreCase(const char16_t* text, const char16_t* prefix);

bool HasPathSeparator(const char16_t* text);
bool IsAbsolutePath(const char16_t* text);

LocalString DuplicateString(const char16_t* text);
LocalString DuplicateStringPrefix(const char16_t* text, int64_t count);
LocalString JoinPath(const char16_t* directory, const char16_t* name);

} // namespace driverapi
