// Conversions between the command line, the driver's UTF-16 and the output.
#pragma once

#include "OutputBuffer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrin {

// Encodes UTF-16 handed over in pieces as UTF-8, as if the pieces were one
// text: a surrogate pair split between two pieces is still one character.
// An unpaired surrogate becomes U+FFFD, so a broken name never cuts the rest
// of a line short.
class Utf8Encoder {
public:
    explicit Utf8Encoder(OutputBuffer& out) : out_(out) {}
    void put(std::u16string_view text);
    // Ends the text: a high surrogate still waiting for its pair is U+FFFD.
    void finish();

private:
    OutputBuffer& out_;
    char16_t pendingHigh_ = 0;
};

void appendUtf8(OutputBuffer& out, std::u16string_view text);
// The text before its first zero unit, which lies within its first room
// units (as in a driver record's fixed-size field).
void appendUtf8Terminated(OutputBuffer& out, const char16_t* text, size_t room);
void appendUtf8(std::string& out, std::u16string_view text);
std::string toUtf8(std::u16string_view text);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u16string fromUtf8(std::string_view text);

} // namespace tovrin
