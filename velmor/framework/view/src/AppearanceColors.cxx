/*
 * Merges colours and textures into an InheritedColors record, replacing a field only when the
 * newer source sets it, so callers can fold appearances down a shape tree. The texture overload
 * looks the texture up through SharedTextures first and then applies the colours.
 */
#include "AppearanceColors.hxx"

#include "SharedTextures.hxx"

#include <velmor/ModelData_Appearance.hxx>

namespace velmor::internal {

RgbaColor ToRgba(const ModelData_Color& color) {
    return {color.R(), color.G(), color.B(), color.A()};
}

void Override(InheritedColors& colors, const ModelData_Appearance& appearance,
              SharedTextures& textures) {
    if (appearance.HasTexture()) {
        colors.texture = textures.Find(appearance.Texture());
    }
    Override(colors, appearance);
}

void Override(InheritedColors& colors, const ModelData_Appearance& appearance) {
    if (appearance.HasSurfaceColor()) {
        colors.surface = ToRgba(appearance.SurfaceColor());
    }
    if (appearance.HasCurveColor()) {
        colors.curve = ToRgba(appearance.CurveColor());
    }
}

// Apply the nearer source last: its set fields win, and its unset ones keep what colors already
// held.
void Override(InheritedColors& colors, const InheritedColors& over) {
    if (over.surface) {
        colors.surface = over.surface;
    }
    if (over.curve) {
        colors.curve = over.curve;
    }
    if (over.texture) {
        colors.texture = over.texture;
    }
}

} // namespace velmor::internal
