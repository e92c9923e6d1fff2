// Strings between the driver's fixed-size records and the database.
#pragma once

#include <NvApiTypes.h>

#include <cstring>
#include <optional>
#include <string>

namespace nvsim {

// The text up to the terminator; nullopt when no terminator lies within the
// field or when it holds an unpaired surrogate (it could not be stored).
std::optional<std::u16string> readUnicodeField(const NvUnicodeChar* field);

// Copies text (at most 2047 units, guaranteed by the database) and its
// terminator; like a driver, it leaves the rest of the field as it was.
void writeUnicodeField(NvUnicodeChar* field, const std::u16string& text);

// Copies at most 63 characters and a terminator into a short string.
void writeShortString(char* field, const std::string& text);

} // namespace nvsim
