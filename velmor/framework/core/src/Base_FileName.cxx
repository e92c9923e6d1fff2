/*
 * Converts file names between Base_UTF16String and std::filesystem::path. On Windows the UTF-16
 * units map one-to-one to the wide native string. Elsewhere native paths are byte strings that
 * need not be UTF-8: bytes that do not form valid UTF-8 are kept as lone units 0xDC00 + byte,
 * which turn back into the same bytes, so a name read from disk can be opened again. ToDisplayText
 * writes those bytes and control characters as \xNN text.
 */
#include <velmor/Base_FileName.hxx>

#include <cstdio>

namespace velmor {

namespace {
// ASCII bytes are always valid UTF-8, so only bytes 0x80-0xFF are escaped, giving units
// 0xDC80-0xDCFF.
constexpr char16_t theFirstEscape = 0xDC80;
constexpr char16_t theLastEscape = 0xDCFF;

bool IsEscapedByte(char16_t unit) {
    return unit >= theFirstEscape && unit <= theLastEscape;
}

#if !defined(_WIN32)
/// Length of the valid UTF-8 sequence at bytes[i], or 0 when it is not one
/// (overlong forms, surrogates, values past U+10FFFF, truncation).
std::size_t ValidSequenceLength(const std::string& bytes, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string counts as invalid.
    if (i + length > bytes.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Example: C0 80 decodes to 0, below the 0x80 minimum, so it returns 0 and each byte is
    // escaped on its own.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}
#endif

/// The UTF-8 of name with each escaped byte given to escapedByte, which
/// appends what stands for it.
template <class EscapedByte>
std::string EncodeWith(const Base_UTF16String& name, EscapedByte escapedByte) {
    std::string out;
    const Base_UTF16String::Storage& units = name.Units();
    std::size_t start = 0;
    // i runs one past the end so the last run of ordinary text is flushed.
    for (std::size_t i = 0; i <= units.size(); ++i) {
        if (i < units.size() && !IsEscapedByte(units[i])) {
            continue;
        }
        // The run of ordinary text before the escape (or the end).
        out += Base_UTF16String(std::u16string(units.begin() + start, units.begin() + i)).ToUTF8();
        if (i < units.size()) {
            // Subtracting 0xDC00 gives back the byte: 0xDCE9 becomes 0xE9.
            escapedByte(out, static_cast<unsigned char>(units[i] - 0xDC00));
        }
        start = i + 1;
    }
    return out;
}
} // namespace

#if defined(_WIN32)

std::filesystem::path Base_FileName::ToPath(const Base_UTF16String& name) {
    return std::filesystem::path(std::wstring(name.Units().begin(), name.Units().end()));
}

Base_UTF16String Base_FileName::FromPath(const std::filesystem::path& path) {
    const std::wstring& native = path.native();
    return Base_UTF16String(std::u16string(native.begin(), native.end()));
}

std::string Base_FileName::ToOcctPath(const Base_UTF16String& name) {
    return name.ToUTF8();
}

#else

// Ordinary runs become UTF-8 and escaped units become their raw bytes again.
std::filesystem::path Base_FileName::ToPath(const Base_UTF16String& name) {
    return std::filesystem::path(
        EncodeWith(name, [](std::string& out, unsigned char byte) { out.push_back(char(byte)); }));
}

// Example: bytes 61 E9 62 ("a", a Latin-1 byte, "b"): E9 looks like a 3-byte lead but 62 is no
// continuation, so "a" is flushed, 0xDCE9 appended, and "b" flushed after the loop.
Base_UTF16String Base_FileName::FromPath(const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    std::u16string units;
    std::size_t start = 0;
    std::size_t i = 0;
    const auto flushText = [&] {
        units += Base_UTF16String(bytes.substr(start, i - start)).ToU16String();
    };
    while (i < bytes.size()) {
        const std::size_t length = ValidSequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        flushText();
        units.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
        start = ++i;
    }
    flushText();
    return Base_UTF16String(units);
}

std::string Base_FileName::ToOcctPath(const Base_UTF16String& name) {
    return ToPath(name).native();
}

#endif

// "\x" plus two hex digits is four chars and the terminator, hence the 5-byte buffer.
std::string Base_FileName::ToDisplayText(const Base_UTF16String& name) {
    const auto escape = [](std::string& out, unsigned char byte) {
        char text[5];
        std::snprintf(text, sizeof text, "\\x%02X", byte);
        out += text;
    };
    const std::string text = EncodeWith(name, escape);
    // Control characters (C0, DEL, and C1 as UTF-8 writes them) shown as
    // their bytes: a name never moves the cursor, starts a line of its own
    // or sends the terminal a command.
    std::string shown;
    // Escapes from EncodeWith are printable text by now, so this pass does not escape them again.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F) {
            escape(shown, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            escape(shown, byte);
            escape(shown, next);
            ++i;
        } else {
            shown.push_back(static_cast<char>(byte));
        }
    }
    return shown;
}

} // namespace velmor
