// What the renderer's headlight makes of a colour, for picture checks.
#pragma once

#include <array>

namespace velmor::testing {

using Rgb = std::array<double, 3>;

/// Light on a face square to the view: 0.3 + 0.7 * (light direction . z),
/// the renderer's headlight (a little above and right of the view axis).
constexpr double FacingLight = 0.3 + 0.7 * 0.92747779;

/// A colour (components 0..1) on a face square to the view.
inline Rgb Lit(const Rgb& color) {
    return {color[0] * FacingLight, color[1] * FacingLight, color[2] * FacingLight};
}

/// alpha * over + (1 - alpha) * under.
inline Rgb Blend(const Rgb& over, double alpha, const Rgb& under) {
    return {alpha * over[0] + (1 - alpha) * under[0], alpha * over[1] + (1 - alpha) * under[1],
            alpha * over[2] + (1 - alpha) * under[2]};
}

} // namespace velmor::testing
