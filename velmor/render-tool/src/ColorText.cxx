/*
 * Turns colour text from the command line into a ModelData_Color. A leading '#' selects the hex
 * form and anything else the comma list. Each parser returns nullopt on any fault rather than a
 * partial colour.
 */
#include "ColorText.hxx"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace velmor::render {

namespace {
// Each digit pair becomes a channel divided by 255: "ff8000" gives 1, 128/255 ≈ 0.502 and 0, and
// six digits leave alpha at 1.
std::optional<ModelData_Color> ParseHex(const std::string& digits) {
    if (digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(digits[i])) ||
            !std::isxdigit(static_cast<unsigned char>(digits[i + 1]))) {
            return std::nullopt;
        }
        channels[i / 2] =
            static_cast<float>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
    }
    return ModelData_Color(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<float> ParseUnitNumber(const std::string& text) {
    // Leading space is refused here because strtof would skip it. Trailing text fails the end
    // check, and NaN fails the range test because every comparison with it is false.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) {
        return std::nullopt;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !(value >= 0.0f && value <= 1.0f)) {
        return std::nullopt;
    }
    return value;
}

std::optional<ModelData_Color> ParseList(const std::string& text) {
    std::vector<float> channels;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        const std::optional<float> value = ParseUnitNumber(item);
        if (!value) {
            return std::nullopt;
        }
        channels.push_back(*value);
    }
    // getline yields no empty item after a final comma, so "1,0,0," would pass without this check.
    // Empty text gives no items and fails the count.
    if (!text.empty() && text.back() == ',') {
        return std::nullopt;
    }
    if (channels.size() != 3 && channels.size() != 4) {
        return std::nullopt;
    }
    return ModelData_Color(channels[0], channels[1], channels[2],
                           channels.size() == 4 ? channels[3] : 1.0f);
}
} // namespace

std::optional<ModelData_Color> ParseColor(const std::string& text) {
    if (!text.empty() && text.front() == '#') {
        return ParseHex(text.substr(1));
    }
    return ParseList(text);
}

const char* ColorSyntaxText() {
    return "#RRGGBB, #RRGGBBAA or r,g,b[,a] with numbers from 0 to 1";
}

} // namespace velmor::render
