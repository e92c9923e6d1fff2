/*
 * Converts text between UTF-16 and UTF-8 without ever failing: each malformed unit or byte
 * sequence becomes U+FFFD and conversion goes on with the rest. appendUtf8 joins surrogate pairs
 * into code points and passes them to appendCodePoint, which writes one to four UTF-8 bytes.
 * fromUtf8 builds code points from UTF-8 bytes and passes them to appendUtf16, which writes one
 * UTF-16 unit or a surrogate pair. toUtf8 is appendUtf8 into a fresh string.
 */
#include "TextEncoding.h"

#include <cstdint>

namespace tovrin {

namespace {
// Callers pass code points up to 0x10FFFF; U+1F600, for example, takes the four-byte branch and
// becomes F0 9F 98 80.
void appendCodePoint(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendUtf16(std::u16string& out, uint32_t cp) {
    // Example: U+1F600 minus 0x10000 is 0xF600; its top ten bits, 0x3D, give 0xD83D and its low
    // ten bits, 0x200, give 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

constexpr uint32_t kReplacement = 0xFFFD;
} // namespace

void appendUtf8(std::string& out, std::u16string_view text) {
    // Most driver texts are ASCII: copy those runs without per-unit checks.
    size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80) {
        ++ascii;
    }
    const size_t start = out.size();
    // The leading ASCII run is handled with one resize and then plain stores; the loop below takes
    // everything from the first non-ASCII unit on, including later ASCII.
    out.resize(start + ascii);
    for (size_t i = 0; i < ascii; ++i) {
        out[start + i] = static_cast<char>(text[i]);
    }
    for (size_t i = ascii; i < text.size(); ++i) {
        const uint32_t unit = text[i];
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                   text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i consumes
            // the low surrogate.
            appendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A high surrogate with no low one after it, or a low surrogate on its own, becomes
            // one U+FFFD for each such unit.
            appendCodePoint(out, kReplacement);
        } else {
            appendCodePoint(out, unit);
        }
    }
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    // ASCII takes one byte per unit, so this is a lower bound; longer output grows the string as
    // usual.
    out.reserve(text.size());
    appendUtf8(out, text);
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    // Each byte yields at most one UTF-16 unit (a four-byte sequence yields two), so this reserve
    // is an upper bound.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte, or a lead byte of 0xF8 or above, becomes one U+FFFD for
            // each byte.
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        // k stops at the first byte that is not a continuation, or at the end of the input, so a
        // truncated sequence leaves k <= extra.
        size_t k = 1;
        for (; k <= extra && i + k < text.size(); ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it becomes
        // U+FFFD and k = 2 bytes are skipped. Encoded surrogates and values past U+10FFFF are
        // refused in the same way.
        if (k <= extra || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(static_cast<char16_t>(kReplacement));
            i += k; // skip the lead byte and the continuation bytes seen
            continue;
        }
        appendUtf16(out, cp);
        i += extra + 1;
    }
    return out;
}

} // namespace tovrin
