/*
 * Decides how a triangle set, segments or points are coloured for one placement: their own colour
 * first, then point colours or a texture, then the inherited colour, then a default. Also converts
 * colour components to bytes.
 */
#include "SetColors.hxx"

#include "TextureImage.hxx"

#include <algorithm>

namespace velmor::internal {

std::uint8_t ToByte(float component) {
    // Written so that a component that is not a number gives 0.
    const float clamped = component > 0.0f ? std::min(component, 1.0f) : 0.0f;
    // Adding 0.5 rounds to the nearest byte; for example, 0.5 gives 127.5 + 0.5, which truncates
    // to 128.
    return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

void StoreColor(const RgbaColor& color, std::uint8_t out[4]) {
    for (int i = 0; i < 4; ++i) {
        out[i] = ToByte(color[static_cast<size_t>(i)]);
    }
}

RgbaColor Multiply(const RgbaColor& a, const RgbaColor& b) {
    return {a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]};
}

FaceColors ResolveFaceColors(const TriangleSet& faces, const InheritedColors& inherited) {
    FaceColors colors;
    // The set's texture, or the inherited one, is used only when every point has a texture
    // coordinate.
    if (!faces.texCoords.empty() && faces.texCoords.size() == faces.points.size()) {
        colors.texture = faces.texture ? faces.texture : inherited.texture;
    }
    colors.perPoint = !faces.pointColors.empty() && faces.pointColors.size() == faces.points.size();
    if (faces.color) {
        colors.uniform = *faces.color;
    } else if (!colors.perPoint && !colors.texture) {
        colors.uniform = inherited.surface.value_or(DefaultFaceColor);
        colors.inherited = true;
    }
    return colors;
}

bool HasTranslucentVertices(const TriangleSet& faces, const FaceColors& colors) {
    if (ToByte(colors.uniform[3]) < 255 || (colors.texture && colors.texture->translucent)) {
        return true;
    }
    if (colors.perPoint) {
        return std::any_of(
            faces.pointColors.begin(), faces.pointColors.end(),
            [&](const RgbaColor& c) { return ToByte(c[3] * colors.uniform[3]) < 255; });
    }
    return false;
}

CurveColors ResolveCurveColors(const std::optional<RgbaColor>& own, std::size_t pointColors,
                               std::size_t points, const InheritedColors& inherited,
                               const RgbaColor& fallback) {
    CurveColors colors;
    // A curve with zero points and zero point colours does not count as coloured per point.
    colors.perPoint = pointColors != 0 && pointColors == points;
    if (own) {
        colors.uniform = *own;
    } else if (!colors.perPoint) {
        colors.uniform = inherited.curve.value_or(fallback);
        colors.inherited = true;
    }
    return colors;
}

} // namespace velmor::internal
