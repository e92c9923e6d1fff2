#include <Image_BackgroundColor.hxx>

#include <cmath>
#include <cstdio>

namespace velmor {
namespace internal {

namespace {

bool IsComponent(float value) {
    // False for NaN too.
    return value >= 0.0f && value <= 1.0f;
}

std::string ComponentText(float value) {
    // A NaN's sign bit means nothing (C#'s float.NaN has it set).
    if (std::isnan(value)) {
        return "nan";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

std::string Image_BackgroundColorProblem(const ModelData_Color& color) {
    bool valid = true;
    std::string components;
    for (int i = 0; i < 4; ++i) {
        valid = valid && IsComponent(color.Value(i));
        components += (i ? ", " : "") + ComponentText(color.Value(i));
    }
    if (valid) {
        return std::string();
    }
    return "the background colour (" + components +
           ") is not a colour: each component must be a number from 0 to 1";
}

} // namespace internal
} // namespace velmor
