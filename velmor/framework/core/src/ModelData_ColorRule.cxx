/*
 * Turns four double components into a ModelData_Color under one of two policies. FromFile is
 * lenient: it clamps out-of-range components and returns the colour together with a problem text,
 * and drops the colour only on non-finite input. FromCaller is strict: any non-finite or
 * out-of-range component gives std::nullopt and a problem text.
 */
#include <velmor/ModelData_ColorRule.hxx>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>

namespace velmor {

namespace {
/// "(r, g, b)", or "(r, g, b, a)" when alpha is not 1: each number in the
/// shortest spelling that reads back as it, whatever the locale.
std::string ComponentsText(const std::array<double, 4>& c) {
    std::string text = "(";
    // An alpha of exactly 1 is left out; for example, (0.5, 0, 1, 1) prints as "(0.5, 0, 1)".
    const std::size_t count = c[3] == 1.0 ? 3 : 4;
    for (std::size_t i = 0; i < count; ++i) {
        char number[32];
        // std::to_chars with no format writes no terminator, so end.ptr marks where the number
        // ends.
        const std::to_chars_result end = std::to_chars(std::begin(number), std::end(number), c[i]);
        text += (i > 0 ? ", " : "") + std::string(number, end.ptr);
    }
    return text + ")";
}

bool AllFinite(const std::array<double, 4>& c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
}

bool AllInUnitRange(const std::array<double, 4>& c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return v >= 0.0 && v <= 1.0; });
}

ModelData_Color ToColor(const std::array<double, 4>& c) {
    return ModelData_Color(static_cast<float>(c[0]), static_cast<float>(c[1]),
                           static_cast<float>(c[2]), static_cast<float>(c[3]));
}
} // namespace

ModelData_ColorRule::FileColor ModelData_ColorRule::FromFile(double red, double green, double blue,
                                                             double alpha) {
    const std::array<double, 4> given{red, green, blue, alpha};
    FileColor result;
    // NaN or infinity makes the whole colour unusable, so only problem is set here and
    // result.color is not.
    if (!AllFinite(given)) {
        result.problem = "is not a number and is skipped";
        return result;
    }
    if (AllInUnitRange(given)) {
        result.color = ToColor(given);
        return result;
    }
    // Each component is clamped on its own, so (1.2, 0.5, -0.1, 1) becomes (1, 0.5, 0) and the
    // message quotes both the given and the clamped values.
    std::array<double, 4> clamped = given;
    for (double& value : clamped) {
        value = std::clamp(value, 0.0, 1.0);
    }
    result.color = ToColor(clamped);
    result.problem =
        ComponentsText(given) + " lies outside 0..1 and is clamped to " + ComponentsText(clamped);
    return result;
}

std::optional<ModelData_Color> ModelData_ColorRule::FromCaller(double red, double green,
                                                               double blue, double alpha,
                                                               std::string& problem) {
    const std::array<double, 4> given{red, green, blue, alpha};
    // problem is written only on failure; on success it keeps whatever the caller passed in.
    if (!AllFinite(given)) {
        problem = "a component is not a number";
        return std::nullopt;
    }
    if (!AllInUnitRange(given)) {
        problem = "a component lies outside 0..1";
        return std::nullopt;
    }
    return ToColor(given);
}

} // namespace velmor
