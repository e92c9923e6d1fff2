/*
 * Formats printf-style text for a small set of conversions straight into an OutputBuffer.
 * parseConversion reads one flag, a width and a type; isSimpleFormat uses it to check a whole
 * format without arguments, and appendSimpleFormat uses it while taking va_list arguments, writing
 * digits backwards into a stack array with writeUnsigned and padding them through appendPadded. On
 * a conversion it does not support, appendSimpleFormat truncates back to where it started, so the
 * caller can fall back to another formatter.
 */
#include "SimpleFormat.h"

#include <cstring>

namespace tovrin {

namespace {

struct Conversion {
    char flag = 0; // '0', '-' or none
    unsigned width = 0;
    char type = 0;
};

// Reads the conversion after a '%'; returns the character after it, or null
// when it is not a supported one.
const char* parseConversion(const char* p, Conversion& conversion) {
    // Only one flag is read: "%0-5d" takes '0', then meets '-' where the type should be and is
    // refused.
    if (*p == '0' || *p == '-') {
        conversion.flag = *p++;
    }
    while (*p >= '0' && *p <= '9') {
        conversion.width = conversion.width * 10 + static_cast<unsigned>(*p++ - '0');
        // Caps the width at 4096 so a long digit run cannot overflow unsigned or ask for a huge
        // pad; "%5000d" is refused.
        if (conversion.width > 4096) {
            return nullptr;
        }
    }
    // Length modifiers such as l or h land in default and are refused, so every argument read has
    // a plain int, unsigned or pointer type.
    switch (*p) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 's':
    case 'c':
        conversion.type = *p;
        return p + 1;
    default:
        return nullptr;
    }
}

void appendPadded(OutputBuffer& out, const Conversion& conversion, const char* text, size_t length,
                  bool numeric) {
    // Text at least as wide as the field goes out whole, so a width never truncates: "%2d" of
    // 12345 writes all five digits.
    if (conversion.width <= length) {
        out.append(text, length);
        return;
    }
    const size_t padding = conversion.width - length;
    // The whole field is reserved at once and filled in place; the commit below ends the text
    // after width bytes.
    char* end = out.room(conversion.width);
    if (conversion.flag == '-') {
        std::memcpy(end, text, length);
        std::memset(end + length, ' ', padding);
    } else if (conversion.flag == '0' && numeric) {
        // Zeros go after the sign.
        const size_t sign = (length > 0 && text[0] == '-') ? 1 : 0;
        // For "%05d" and -42: sign is 1 and padding 2, giving "-0042".
        std::memcpy(end, text, sign);
        std::memset(end + sign, '0', padding);
        std::memcpy(end + sign + padding, text + sign, length - sign);
    } else {
        // Right alignment with spaces, also used when the 0 flag meets %s or %c.
        std::memset(end, ' ', padding);
        std::memcpy(end + padding, text, length);
    }
    out.commit(end + conversion.width);
}

// Fills backwards from end, so the caller needs room before end; 24 bytes holds the 20 decimal
// digits of any unsigned long long plus a sign.
size_t writeUnsigned(char* end, unsigned long long value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    size_t length = 0;
    // A do-while, so zero still writes one digit.
    do {
        *--end = digits[value % base];
        value /= base;
        ++length;
    } while (value != 0);
    return length;
}

} // namespace

bool isSimpleFormat(const char* format) {
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            continue;
        }
        // %% is skipped as a literal so its second '%' is not read as the start of a conversion.
        if (p[1] == '%') {
            ++p;
            continue;
        }
        Conversion conversion;
        const char* next = parseConversion(p + 1, conversion);
        if (!next) {
            return false;
        }
        // Resumes just past the conversion; the loop's ++p supplies the last step.
        p = next - 1;
    }
    return true;
}

bool appendSimpleFormat(OutputBuffer& out, const char* format, va_list args) {
    // Remembered so that a refused conversion can drop everything this call appended.
    const size_t start = out.size();
    const char* p = format;
    for (;;) {
        const char* run = p;
        // Each literal run between conversions is copied with one append.
        while (*p != '\0' && *p != '%') {
            ++p;
        }
        out.append(run, static_cast<size_t>(p - run));
        if (*p == '\0') {
            return true;
        }
        if (p[1] == '%') {
            out.push('%');
            p += 2;
            continue;
        }
        Conversion conversion;
        p = parseConversion(p + 1, conversion);
        if (!p) {
            out.truncate(start);
            return false;
        }
        char number[24];
        char* end = number + sizeof number;
        switch (conversion.type) {
        case 'd':
        case 'i': {
            // Read as int, as %d receives it, then widened so negation cannot overflow:
            // -2147483648 gives the magnitude 2147483648.
            const long long value = va_arg(args, int);
            const unsigned long long magnitude = value < 0
                                                     ? 0ull - static_cast<unsigned long long>(value)
                                                     : static_cast<unsigned long long>(value);
            size_t length = writeUnsigned(end, magnitude, 10, false);
            if (value < 0) {
                *(end - length - 1) = '-';
                ++length;
            }
            appendPadded(out, conversion, end - length, length, true);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const unsigned value = va_arg(args, unsigned);
            const size_t length =
                writeUnsigned(end, value, conversion.type == 'u' ? 10 : 16, conversion.type == 'X');
            appendPadded(out, conversion, end - length, length, true);
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            // A null pointer prints as "(null)" instead of reaching strlen.
            if (!text) {
                text = "(null)";
            }
            appendPadded(out, conversion, text, std::strlen(text), false);
            break;
        }
        case 'c': {
            // A char argument arrives promoted to int, so it is read as int.
            const char c = static_cast<char>(va_arg(args, int));
            appendPadded(out, conversion, &c, 1, false);
            break;
        }
        }
    }
}

// The bool result is dropped; with a refused format the buffer stays empty and nothing is added to
// out.
void appendSimpleFormat(std::string& out, const char* format, va_list args) {
    OutputBuffer bytes;
    appendSimpleFormat(bytes, format, args);
    out.append(bytes.view());
}

} // namespace tovrin
