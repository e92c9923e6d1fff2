// The GL's premultiplied pixels made straight, as pictures keep them.
#ifndef VELMOR_VIEW_STRAIGHTALPHA_HXX
#define VELMOR_VIEW_STRAIGHTALPHA_HXX

#include "PixelImage.hxx"
#include "RenderGeometry.hxx"

#include <cstdint>

namespace velmor::internal {

/// Premultiplied RGBA pixels (layout) to straight alpha. Pure background
/// pixels get the background's exact colour back (dividing would lose
/// precision at low alpha); object pixels are opaque and stay as they are;
/// only pixels that mix both (silhouettes) are divided.
void Unpremultiply(const PixelLayout& layout, const RgbaColor& background, std::uint8_t* pixels);

} // namespace velmor::internal

#endif
