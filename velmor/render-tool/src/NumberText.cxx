/*
 * Parses numbers given on the command line strictly: ASCII decimal digits only, with no sign,
 * spaces or exponent. ParseWholeNumber is the base. ParseSeconds adds an optional fraction after
 * one point, and ParseShard splits "K/N" at its first slash and checks each side and that K < N.
 */
#include "NumberText.hxx"

namespace velmor::render {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::optional<std::uint32_t> ParseWholeNumber(const std::string& text, std::uint32_t minimum,
                                              std::uint32_t maximum) {
    if (text.empty()) {
        return std::nullopt;
    }
    // The 64-bit value is checked after every digit, so it never exceeds maximum (at most 2^32 -
    // 1) before the next multiply, and value * 10 + 9 always fits. Leading zeros pass: "007" is 7.
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > maximum) {
            return std::nullopt;
        }
    }
    // Digits only make the value grow, so the minimum needs checking only at the end.
    if (value < minimum) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<double> ParseSeconds(const std::string& text) {
    // Digits, then at most one point followed by digits.
    const std::size_t point = text.find('.');
    // The first point splits the text. A second point lands in fraction and fails digitsOnly. "1."
    // fails because the fraction is empty, and ".5" fails because the whole part is empty.
    const std::string whole = text.substr(0, point);
    const std::string fraction =
        point == std::string::npos ? std::string() : text.substr(point + 1);
    const auto digitsOnly = [](const std::string& part) {
        for (const char c : part) {
            if (!IsDigit(c)) {
                return false;
            }
        }
        return true;
    };
    if (whole.empty() || !digitsOnly(whole) || !digitsOnly(fraction) ||
        (point != std::string::npos && fraction.empty())) {
        return std::nullopt;
    }
    // The whole seconds decide against the maximum; at the maximum itself
    // only a fraction of zeros is allowed.
    const std::optional<std::uint32_t> seconds = ParseWholeNumber(whole, 0, MaximumSeconds);
    // "2147483647.000" is accepted, but "2147483647.5" is rejected.
    if (!seconds ||
        (*seconds == MaximumSeconds && fraction.find_first_not_of('0') != std::string::npos)) {
        return std::nullopt;
    }
    double value = *seconds;
    // Each fraction digit adds its tenth, hundredth and so on: "0.25" is 2 * 0.1 + 5 * 0.01,
    // within double rounding.
    double scale = 0.1;
    for (const char c : fraction) {
        value += (c - '0') * scale;
        scale /= 10;
    }
    return value;
}

std::optional<Shard> ParseShard(const std::string& text) {
    // Only the first slash splits, so "1/2/3" leaves "2/3" as the count, which fails as not all
    // digits.
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> index =
        ParseWholeNumber(text.substr(0, slash), 0, MaximumShards - 1);
    const std::optional<std::uint32_t> count =
        ParseWholeNumber(text.substr(slash + 1), 1, MaximumShards);
    if (!index || !count || *index >= *count) {
        return std::nullopt;
    }
    return Shard{*index, *count};
}

} // namespace velmor::render
