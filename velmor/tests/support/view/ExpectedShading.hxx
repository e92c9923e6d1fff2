// The colours a test should expect from the renderer, asked of the renderer's
// own lighting and default colour: a change of lighting changes the
// expectation with it, not the tests.
#pragma once

#include "HeadlightShading.hxx"
#include "RenderGeometry.hxx"

#include <array>

namespace velmor::testing {

using Rgb = std::array<double, 3>;

/// Colour c as the renderer draws a face of it seen square on.
inline Rgb ShadedSquareOn(const Rgb& c) {
    const double light = internal::HeadlightShading::SquareOnFactor();
    return {c[0] * light, c[1] * light, c[2] * light};
}

/// The renderer's colour for faces that carry none of their own.
inline Rgb DefaultFaceRgb() {
    const internal::RgbaColor& c = internal::DefaultFaceColor;
    return {c[0], c[1], c[2]};
}

/// alpha * over + (1 - alpha) * under.
inline Rgb Blend(const Rgb& over, double alpha, const Rgb& under) {
    return {alpha * over[0] + (1 - alpha) * under[0], alpha * over[1] + (1 - alpha) * under[1],
            alpha * over[2] + (1 - alpha) * under[2]};
}

} // namespace velmor::testing
