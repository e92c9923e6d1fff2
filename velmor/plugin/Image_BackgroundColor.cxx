#include <Image_BackgroundColor.hxx>

#include <velmor/ModelData_ColorRule.hxx>

#include <cmath>
#include <cstdio>

namespace velmor {
namespace internal {

namespace {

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
    // The framework's rule for a caller's colour decides; the sentence is ours.
    std::string why;
    if (ModelData_ColorRule::FromCaller(color.R(), color.G(), color.B(), color.A(), why)) {
        return std::string();
    }
    std::string components;
    for (int i = 0; i < 4; ++i) {
        components += (i ? ", " : "") + ComponentText(color.Value(i));
    }
    return "the background colour (" + components +
           ") is not a colour: each component must be a number from 0 to 1";
}

} // namespace internal
} // namespace velmor
