// Numbers as printf's %d, %X and " %02x" write them, straight into a byte
// buffer. The listing writes a few hundred thousand of each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "writeHexUpper and writeSpacedHexBytes store whole words in little-endian order"
#endif

namespace tovrin {

constexpr unsigned kMaxDecimalBytes = 11; // "-2147483648"
constexpr unsigned kHexRoom = 8;          // writeHexUpper stores 8 bytes, keeps 1 to 8

// As "%d"; returns the end of the text.
inline char* writeDecimal(char* out, int32_t value) {
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
    }
    if (magnitude < 10) { // counts, flags and indexes are mostly one digit
        *out++ = static_cast<char>('0' + magnitude);
        return out;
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

// As "%X": upper case, no prefix, no padding. Stores 8 bytes at out (room
// for kHexRoom) and returns the end of the text kept. Branch-free: setting
// IDs and values of every length alternate, which defeats prediction.
inline char* writeHexUpper(char* out, uint32_t value) {
    // One nibble per byte, the lowest nibble in the highest byte, so the
    // bytes in memory (little-endian) read most significant first.
    uint64_t x = value;
    x = ((x & 0xFFFF0000u) << 16) | (x & 0xFFFFu);
    x = ((x & 0x0000FF000000FF00ull) << 8) | (x & 0x000000FF000000FFull);
    x = ((x & 0x00F000F000F000F0ull) << 4) | (x & 0x000F000F000F000Full);
    x = __builtin_bswap64(x);
    // '0'..'9' for 0..9, 'A'..'F' for 10..15.
    const uint64_t letters = ((x + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
    x += 0x3030303030303030ull + letters * 7;
    // Leading zeros dropped, one digit kept at least.
    const unsigned significantBits = 32u - static_cast<unsigned>(__builtin_clz(value | 1u));
    const unsigned count = (significantBits + 3) / 4;
    x >>= 8 * (8 - count);
    std::memcpy(out, &x, sizeof x);
    return out + count;
}

namespace detail {
// " xx" and one spare byte for each byte value.
constexpr std::array<uint32_t, 256> spacedHexTable() {
    std::array<uint32_t, 256> table{};
    const char digits[] = "0123456789abcdef";
    for (unsigned b = 0; b < 256; ++b) {
        table[b] = static_cast<uint32_t>(' ') |
                   static_cast<uint32_t>(static_cast<unsigned char>(digits[b >> 4])) << 8 |
                   static_cast<uint32_t>(static_cast<unsigned char>(digits[b & 15])) << 16;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> kSpacedHex = spacedHexTable();
} // namespace detail

// " %02x" for each byte; stores one byte more than it keeps, so out needs
// room for count * 3 + 1. Returns the end of the text.
inline char* writeSpacedHexBytes(char* out, const uint8_t* bytes, size_t count) {
    size_t i = 0;
    for (; count - i >= 4; i += 4, out += 12) {
        std::memcpy(out, &detail::kSpacedHex[bytes[i]], 4);
        std::memcpy(out + 3, &detail::kSpacedHex[bytes[i + 1]], 4);
        std::memcpy(out + 6, &detail::kSpacedHex[bytes[i + 2]], 4);
        std::memcpy(out + 9, &detail::kSpacedHex[bytes[i + 3]], 4);
    }
    for (; i < count; ++i, out += 3) {
        std::memcpy(out, &detail::kSpacedHex[bytes[i]], 4);
    }
    return out;
}

} // namespace tovrin
