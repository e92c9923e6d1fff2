// Numbers as printf's %d and %X write them, straight into a byte buffer.
#pragma once

#include <cstdint>

namespace tovrin {

constexpr unsigned kMaxDecimalBytes = 11; // "-2147483648"
constexpr unsigned kMaxHexBytes = 8;

// As "%d"; returns the end of the text.
inline char* writeDecimal(char* out, int32_t value) {
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
    }
    char digits[10];
    unsigned count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count != 0) {
        *out++ = digits[--count];
    }
    return out;
}

// As "%X": upper case, no prefix, no padding; returns the end of the text.
inline char* writeHexUpper(char* out, uint32_t value) {
    unsigned count = 1;
    for (uint32_t rest = value >> 4; rest != 0; rest >>= 4) {
        ++count;
    }
    for (unsigned i = count; i-- != 0; value >>= 4) {
        out[i] = "0123456789ABCDEF"[value & 15];
    }
    return out + count;
}

} // namespace tovrin
