// Conversions between the command line, the driver's UTF-16 and the output.
#pragma once

#include <string>
#include <string_view>

namespace tovrin {

// Appends text as UTF-8; an unpaired surrogate becomes U+FFFD, so a broken
// name never cuts the rest of a line short.
void appendUtf8(std::string& out, std::u16string_view text);
std::string toUtf8(std::u16string_view text);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u16string fromUtf8(std::string_view text);

} // namespace tovrin
