/*
 * Classifies and decodes the URI strings of glTF files. SchemeLength decides whether a URI has a
 * scheme. IsDataUri accepts only "data", while FilePathOfUri refuses any scheme of two or more
 * characters and percent-decodes everything else into a path. DecodeDataUri splits a data: URI at
 * its first comma and passes the rest to DecodeBase64 or PercentDecode, depending on a ";base64"
 * ending on the header.
 */
#include "UriText.hxx"

#include <algorithm>
#include <cctype>

namespace velmor::internal {

namespace {
// Any character outside the alphabet gives -1, including '=' and whitespace, which DecodeBase64
// then reports with its position.
int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// Percent escapes decoded; false on a broken escape.
bool PercentDecode(const char* text, std::size_t size, std::string& out) {
    out.clear();
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A '%' needs two more characters after it, so "%4" at the end fails.
        if (size - i < 3) {
            return false;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

/// Length of the URI's scheme (before its ':'), 0 when it has none.
std::size_t SchemeLength(const std::string& uri) {
    // A scheme starts with a letter and ends at the first ':'. "C:" gives 1 and "data:x" gives 4,
    // while "a/b:c" gives 0 because '/' ends the scan.
    if (uri.empty() || !std::isalpha(static_cast<unsigned char>(uri[0]))) {
        return 0;
    }
    for (std::size_t i = 1; i < uri.size(); ++i) {
        const auto c = static_cast<unsigned char>(uri[i]);
        if (c == ':') {
            return i;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return 0;
        }
    }
    return 0;
}
} // namespace

bool IsDataUri(const std::string& uri) {
    return SchemeLength(uri) == 4 &&
           std::equal(uri.begin(), uri.begin() + 4, "data", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

std::string DataUriMediaType(const std::string& uri) {
    const std::size_t comma = uri.find(',');
    // Starts after "data:", so uri must already have passed IsDataUri. The header is cut at ';':
    // "image/png;base64" gives "image/png", and "data:,x" gives "".
    std::string header = uri.substr(5, comma == std::string::npos ? std::string::npos : comma - 5);
    header = header.substr(0, header.find(';'));
    std::transform(header.begin(), header.end(), header.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return header;
}

std::optional<std::string> DecodeDataUri(const std::string& uri, Bytes& out) {
    const std::size_t comma = uri.find(',');
    if (comma == std::string::npos) {
        return std::string("a data: URI without a ',' before its data");
    }
    const std::string header = uri.substr(5, comma - 5);
    std::string lower = header;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The ";base64" marker is matched in any case and must end the header.
    const bool base64 = lower.size() >= 7 && lower.compare(lower.size() - 7, 7, ";base64") == 0;
    const char* data = uri.data() + comma + 1;
    const std::size_t size = uri.size() - comma - 1;
    if (base64) {
        return DecodeBase64(data, size, out);
    }
    std::string decoded;
    if (!PercentDecode(data, size, decoded)) {
        return std::string("a data: URI with a broken percent escape");
    }
    out.assign(decoded.begin(), decoded.end());
    return std::nullopt;
}

std::string FilePathOfUri(const std::string& uri, std::string& problem) {
    // One letter before a colon is a drive letter, not a scheme.
    if (SchemeLength(uri) > 1) {
        problem = "a URI of scheme \"" + uri.substr(0, SchemeLength(uri)) +
                  "\" (only files beside the model and data: URIs are read)";
        return std::string();
    }
    std::string path;
    if (!PercentDecode(uri.data(), uri.size(), path)) {
        problem = "a URI with a broken percent escape";
        return std::string();
    }
    return path;
}

std::optional<std::string> DecodeBase64(const char* text, std::size_t size, Bytes& out) {
    std::size_t length = size;
    int padding = 0;
    while (length > 0 && text[length - 1] == '=' && padding < 2) {
        --length;
        ++padding;
    }
    // Up to two trailing '=' are stripped. A remainder of 1 cannot hold a byte, and when padding
    // is present the padded total must be a multiple of 4. Unpadded "QQ" passes, but "QQ=" fails.
    if (length % 4 == 1 || (padding > 0 && (length + padding) % 4 != 0)) {
        return "not valid base64 (" + std::to_string(size) + " characters cannot be a whole " +
               "number of bytes)";
    }
    const std::size_t tail = length % 4;
    // The output size is fixed before decoding. Two leftover characters give one byte and three
    // give two, so "QUI" makes 2 bytes and "QUJD" makes 3.
    out.assign(length / 4 * 3 + (tail == 0 ? 0 : tail - 1), 0);
    std::size_t written = 0;
    std::uint32_t group = 0;
    int filled = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int value = Base64Value(static_cast<unsigned char>(text[i]));
        if (value < 0) {
            return "not valid base64 (at character " + std::to_string(i + 1) + ")";
        }
        // Each character adds 6 bits; four characters make 24 bits, which are written as three
        // bytes starting from the top.
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++filled == 4) {
            out[written++] = static_cast<unsigned char>(group >> 16);
            out[written++] = static_cast<unsigned char>(group >> 8);
            out[written++] = static_cast<unsigned char>(group);
            group = 0;
            filled = 0;
        }
    }
    // Two leftover characters hold 12 bits, whose top 8 form a byte. Three hold 18 bits, which
    // give two bytes. The low bits left over are dropped.
    if (filled == 2) {
        out[written++] = static_cast<unsigned char>(group >> 4);
    } else if (filled == 3) {
        out[written++] = static_cast<unsigned char>(group >> 10);
        out[written++] = static_cast<unsigned char>(group >> 2);
    }
    return std::nullopt;
}

} // namespace velmor::internal
