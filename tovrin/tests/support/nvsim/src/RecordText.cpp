/*
 * Moves text between the driver's fixed-size character arrays and std::u16string or std::string,
 * checking the terminator and surrogates on the way in and truncating to the array size on the way
 * out.
 */
#include "RecordText.h"

#include "Utf.h"

#include <algorithm>

namespace nvsim {

std::optional<std::u16string> readUnicodeField(const NvUnicodeChar* field) {
    size_t length = 0;
    while (length < NVAPI_UNICODE_STRING_MAX && field[length] != 0) {
        ++length;
    }
    if (length == NVAPI_UNICODE_STRING_MAX) {
        return std::nullopt;
    }
    std::u16string text(field, length);
    // The converted text is discarded; the conversion serves only to reject unpaired surrogates.
    if (!utf16ToUtf8(text)) {
        return std::nullopt;
    }
    return text;
}

void writeUnicodeField(NvUnicodeChar* field, const std::u16string& text) {
    const size_t length = std::min<size_t>(text.size(), NVAPI_UNICODE_STRING_MAX - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), field);
    field[length] = 0;
}

void writeShortString(char* field, const std::string& text) {
    const size_t length = std::min<size_t>(text.size(), NVAPI_SHORT_STRING_MAX - 1);
    // Zeroing the whole field first makes the byte after the copied text, and every byte after it,
    // a terminator.
    std::memset(field, 0, NVAPI_SHORT_STRING_MAX);
    std::memcpy(field, text.data(), length);
}

} // namespace nvsim
