// How the lit program shades a face: one light fixed to the camera. The
// shader's text is made from these numbers (ShaderPrograms.cxx), and tests
// that predict a face's colour ask them, so the lighting is decided here only.
#pragma once

#include <array>

namespace velmor::internal {

struct HeadlightShading {
    /// Direction to the light in eye space, of unit length: a little above
    /// and right of the view axis, so faces of different orientation shade
    /// apart.
    static constexpr std::array<double, 3> Direction{0.18549556, 0.32461723, 0.92747779};
    /// Share of its colour every face shows, however it is turned.
    static constexpr double Ambient = 0.3;
    /// Share added in proportion to how squarely a face meets the light.
    static constexpr double Diffuse = 0.7;

    /// Factor on a face's colour when its normal and the light make the
    /// cosine facing (taken on either side: faces are lit on both, so open
    /// shells and mirrored placements look the same from behind).
    static constexpr double Factor(double facing) { return Ambient + Diffuse * facing; }
    /// Factor for a face seen square on (its normal along the view axis).
    static constexpr double SquareOnFactor() { return Factor(Direction[2]); }
};

} // namespace velmor::internal
