/*
 * Turns the bytes of a text file into UTF-8. DetectEncoding chooses UTF-8 or one of the two UTF-16
 * byte orders from the first two bytes. DecodeText then either passes UTF-8 through without its
 * mark, or converts each UTF-16 unit with AppendUtf8.
 */
#include "TextDecoding.hxx"

#include <cstdint>

namespace velmor::internal {

namespace {
// Emits one to four bytes according to the code's range. For example, U+00E9 becomes C3 A9 and
// U+FFFD becomes EF BF BD.
void AppendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
} // namespace

TextEncoding DetectEncoding(const Bytes& bytes) {
    if (bytes.size() >= 2) {
        if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
            return TextEncoding::Utf16LittleEndian;
        }
        if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
            return TextEncoding::Utf16BigEndian;
        }
        // Without a mark, ASCII text in UTF-16 shows a zero byte beside a non-zero one: "v" is 76
        // 00 in little-endian and 00 76 in big-endian. Two non-zero bytes, such as a UTF-8 mark,
        // mean UTF-8.
        if (bytes[0] != 0 && bytes[1] == 0) {
            return TextEncoding::Utf16LittleEndian;
        }
        if (bytes[0] == 0 && bytes[1] != 0) {
            return TextEncoding::Utf16BigEndian;
        }
    }
    return TextEncoding::Utf8;
}

std::string DecodeText(const Bytes& bytes) {
    const TextEncoding encoding = DetectEncoding(bytes);
    if (encoding == TextEncoding::Utf8) {
        const std::size_t skip =
            bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
    }
    const bool little = encoding == TextEncoding::Utf16LittleEndian;
    auto unit = [&](std::size_t at) {
        return little ? std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8
                      : std::uint32_t(bytes[at]) << 8 | std::uint32_t(bytes[at + 1]);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t at = 0;
    // In either byte order, the mark reads as FEFF once the units are assembled, so a single
    // comparison drops it.
    if (bytes.size() >= 2 && unit(0) == 0xFEFF) {
        at = 2;
    }
    // A trailing odd byte is dropped.
    for (; at + 1 < bytes.size(); at += 2) {
        std::uint32_t code = unit(at);
        if (code >= 0xD800 && code <= 0xDBFF && at + 3 < bytes.size()) {
            const std::uint32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // A surrogate pair combines into one code: D83D DE00 gives 0x10000 + (0x3D << 10)
                // + 0x200 = U+1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            } else {
                // The unit after an unpaired high surrogate is not consumed; it is decoded in the
                // next step.
                code = 0xFFFD;
            }
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(code, out);
    }
    return out;
}

} // namespace velmor::internal
