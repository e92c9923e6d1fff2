/*
 * Holds text as UTF-16 units and converts it to and from UTF-8 and the OCCT
 * TCollection_ExtendedString. Decoding UTF-8 turns each malformed sequence into U+FFFD; encoding
 * joins surrogate pairs and writes lone surrogates as U+FFFD, so ToUTF8 emits well-formed UTF-8.
 * Lone surrogates passed in as UTF-16 are kept in the units as they are.
 */
#include <velmor/Base_UTF16String.hxx>

#include <TCollection_ExtendedString.hxx>

#include <cstring>

namespace velmor {

namespace {
constexpr char32_t theReplacement = 0xFFFD;

// Example: U+1F600 minus 0x10000 is 0xF600, giving 0xD83D (0xD800 + 0x3D) and 0xDE00 (0xDC00 +
// 0x200).
void AppendCodePoint(Base_UTF16String::Storage& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Example: U+00E9 gives C3 A9.
void AppendUTF8(std::string& out, char32_t cp) {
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
} // namespace

// A null pointer gives an empty string.
Base_UTF16String::Base_UTF16String(const char* utf8) {
    if (utf8) {
        AssignUTF8(utf8, std::strlen(utf8));
    }
}

Base_UTF16String::Base_UTF16String(const std::string& utf8) {
    AssignUTF8(utf8.data(), utf8.size());
}

Base_UTF16String::Base_UTF16String(const char16_t* utf16) {
    if (utf16) {
        myUnits.assign(utf16);
    }
}

Base_UTF16String::Base_UTF16String(const std::u16string& utf16)
    : myUnits(utf16.begin(), utf16.end()) {}

// Length counts UTF-16 units, so exactly that many are copied.
Base_UTF16String::Base_UTF16String(const TCollection_ExtendedString& text) {
    const Standard_ExtString units = text.ToExtString();
    myUnits.assign(reinterpret_cast<const char16_t*>(units),
                   static_cast<std::size_t>(text.Length()));
}

// Decodes UTF-8 strictly: overlong forms, surrogates, values past U+10FFFF
// and truncated sequences each become one U+FFFD.
void Base_UTF16String::AssignUTF8(const char* data, std::size_t size) {
    myUnits.clear();
    // A byte never yields more than one unit, so size is an upper bound.
    myUnits.reserve(size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            myUnits.push_back(lead);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            // Stray continuation bytes and leads 0xF8 and above are replaced one byte at a time.
            myUnits.push_back(static_cast<char16_t>(theReplacement));
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= size || (bytes[j] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (bytes[j] & 0x3F);
        }
        // Example: E0 80 80 decodes to 0, below 0x800, and becomes one U+FFFD for all three bytes.
        // For E2 82 41, 0x41 is no continuation, so j stops there and "A" is decoded next.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            myUnits.push_back(static_cast<char16_t>(theReplacement));
            i = j; // a bad byte that ended the sequence starts the next one
            continue;
        }
        AppendCodePoint(myUnits, cp);
        i = j;
    }
}

std::string Base_UTF16String::ToUTF8() const {
    std::string out;
    out.reserve(myUnits.size());
    for (std::size_t i = 0; i < myUnits.size(); ++i) {
        const char16_t unit = myUnits[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < myUnits.size() &&
            myUnits[i + 1] >= 0xDC00 && myUnits[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const char32_t cp =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (myUnits[i + 1] - 0xDC00);
            AppendUTF8(out, cp);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUTF8(out, theReplacement);
        } else {
            AppendUTF8(out, unit);
        }
    }
    return out;
}

TCollection_ExtendedString Base_UTF16String::ToExtendedString() const {
    return TCollection_ExtendedString(reinterpret_cast<Standard_ExtString>(myUnits.c_str()));
}

Base_UTF16String& Base_UTF16String::operator+=(const Base_UTF16String& other) {
    myUnits += other.myUnits;
    return *this;
}

} // namespace velmor
