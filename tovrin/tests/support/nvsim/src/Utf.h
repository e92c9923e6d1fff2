// UTF-8 <-> UTF-16 conversion for the database file and the environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nvsim {

// Nullopt when the input is not well-formed UTF-8.
std::optional<std::u16string> utf8ToUtf16(std::string_view text);

// Nullopt when the input holds an unpaired surrogate.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// ASCII-only case folding, as the driver compares profile and executable names.
bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

// The text with ASCII capitals made small, as a key for such comparisons.
std::u16string foldAsciiCase(std::u16string_view text);

} // namespace nvsim
