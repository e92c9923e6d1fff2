/*
 * Converts between UTF-16 and UTF-8, replacing every unpaired surrogate or malformed sequence with
 * U+FFFD. Utf8Encoder::put encodes one piece at a time into an OutputBuffer and holds a high
 * surrogate that ends a piece until the next put or finish, so a pair split between calls still
 * joins; finish must follow the last put to flush such a held unit. appendUtf8 wraps one put and
 * finish, appendUtf8Terminated first copies an ASCII prefix sixteen units at a time with SSE2, and
 * fromUtf8 decodes the other way, rejecting overlong, out-of-range and surrogate code points.
 */
#include "TextEncoding.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tovrin {

namespace {
constexpr uint32_t kReplacement = 0xFFFD;

bool isHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// cp stays at most 0x10FFFF: callers pass non-surrogate BMP units, decoded pairs or the
// replacement character.
char* encodeCodePoint(char* out, uint32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

char* encodePair(char* out, uint32_t high, uint32_t low) {
    // For high 0xD83D and low 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return encodeCodePoint(out, 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
}

void appendUtf16(std::u16string& out, uint32_t cp) {
    // A supplementary code point becomes a pair: 0x1F600 minus 0x10000 is 0xF600, giving 0xD83D
    // and 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}
} // namespace

void Utf8Encoder::put(std::u16string_view text) {
    const size_t length = text.size();
    if (length == 0) {
        return;
    }
    // No unit takes more than 3 bytes (a pair takes 4 for 2), and a held
    // high surrogate adds at most 3.
    char* out = out_.room(length * 3 + 3);
    const char16_t* units = text.data();
    size_t i = 0;
    // A high surrogate held from the last piece is settled first: paired with a leading low one,
    // or replaced, in which case the first unit is then encoded normally.
    if (pendingHigh_ != 0) {
        if (isLowSurrogate(units[0])) {
            out = encodePair(out, pendingHigh_, units[0]);
            i = 1;
        } else {
            out = encodeCodePoint(out, kReplacement);
        }
        pendingHigh_ = 0;
    }
    while (i < length) {
        // Driver texts are mostly ASCII: four units at a time while they are.
        if (length - i >= 4) {
            uint64_t four;
            std::memcpy(&four, units + i, sizeof four);
            // A unit is below 0x80 only when bits 7 to 15 are clear; four such units are then
            // narrowed byte by byte.
            if ((four & 0xFF80FF80FF80FF80ull) == 0) {
                out[0] = static_cast<char>(units[i]);
                out[1] = static_cast<char>(units[i + 1]);
                out[2] = static_cast<char>(units[i + 2]);
                out[3] = static_cast<char>(units[i + 3]);
                out += 4;
                i += 4;
                continue;
            }
        }
        const uint32_t unit = units[i++];
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
        } else if (isHighSurrogate(unit)) {
            if (i == length) {
                pendingHigh_ = static_cast<char16_t>(unit); // its pair may start the next piece
            } else if (isLowSurrogate(units[i])) {
                out = encodePair(out, unit, units[i++]);
            } else {
                out = encodeCodePoint(out, kReplacement);
            }
        } else if (isLowSurrogate(unit)) {
            // A low surrogate with no high one before it.
            out = encodeCodePoint(out, kReplacement);
        } else {
            out = encodeCodePoint(out, unit);
        }
    }
    // Only what was written is committed; the reserved slack is not part of the text.
    out_.commit(out);
}

void appendUtf8Terminated(OutputBuffer& bytes, const char16_t* text, size_t room) {
    size_t i = 0;
#if defined(__SSE2__)
    {
        // Sixteen units at a time while all are ASCII and none ends the text.
        char* out = bytes.room(room);
        const __m128i asciiBits = _mm_set1_epi16(static_cast<short>(0xFF80));
        const __m128i zero = _mm_setzero_si128();
        // The condition room - i >= 16 keeps every load inside the room units of text.
        for (; room - i >= 16; i += 16, out += 16) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 8));
            // All sixteen units are stored narrowed before they are checked; bytes past the stop
            // are simply never committed.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
            const __m128i ends =
                _mm_packs_epi16(_mm_cmpeq_epi16(low, zero), _mm_cmpeq_epi16(high, zero));
            const __m128i ascii =
                _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(low, asciiBits), zero),
                                _mm_cmpeq_epi16(_mm_and_si128(high, asciiBits), zero));
            // A bit is set for each unit that is ASCII and not zero.
            const unsigned plain =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(ends, ascii)));
            if (plain == 0xFFFF) {
                continue;
            }
            // The first unit that is not plain ASCII: the end of the text
            // (all stored before it is kept), or one to encode one by one.
            const unsigned first = static_cast<unsigned>(__builtin_ctz(~plain));
            // A zero ends the text there, and everything stored before it is kept.
            if ((static_cast<unsigned>(_mm_movemask_epi8(ends)) >> first) & 1) {
                bytes.commit(out + first);
                return;
            }
            // Otherwise the scalar path below starts at that unit, with the ASCII before it
            // committed.
            i += first;
            out += first;
            break;
        }
        bytes.commit(out);
    }
#endif
    // Finds the terminator, or stops at room when the buffer holds none.
    size_t end = i;
    while (end < room && text[end] != 0) {
        ++end;
    }
    // The rest goes through the full encoder, which handles surrogates and non-ASCII units.
    appendUtf8(bytes, std::u16string_view(text + i, end - i));
}

void Utf8Encoder::finish() {
    // A high surrogate still held at the end had no pair, so it becomes U+FFFD.
    if (pendingHigh_ != 0) {
        out_.commit(encodeCodePoint(out_.room(3), kReplacement));
        pendingHigh_ = 0;
    }
}

void appendUtf8(OutputBuffer& out, std::u16string_view text) {
    Utf8Encoder encoder(out);
    encoder.put(text);
    encoder.finish();
}

void appendUtf8(std::string& out, std::u16string_view text) {
    OutputBuffer bytes;
    appendUtf8(bytes, text);
    out.append(bytes.view());
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    // One byte per unit, which is exact for ASCII text.
    out.reserve(text.size());
    appendUtf8(out, text);
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    // One UTF-16 unit per byte is enough, as no sequence decodes to more units than it has bytes.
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
            // For 0xC3 0xA9: cp starts at 0x03 and becomes 0xE9 after the one continuation byte.
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            // Stray continuation bytes and leads 0xF8 and above become U+FFFD one byte at a time.
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        size_t k = 1;
        // Stops at the first byte that is not a continuation or at the end of the text, so k - 1
        // counts the continuations taken.
        for (; k <= extra && i + k < text.size(); ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Rejects a cut sequence, an overlong form (0xC0 0x80 decodes to 0, below the minimum
        // 0x80), code points above 0x10FFFF and encoded surrogates.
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
