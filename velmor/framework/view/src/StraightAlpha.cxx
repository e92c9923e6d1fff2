/*
 * Converts the GL's premultiplied read-back in place, row by row with the layout's row stride,
 * four bytes a pixel.
 */
#include "StraightAlpha.hxx"

#include "SetColors.hxx"

#include <algorithm>

namespace velmor::internal {

void Unpremultiply(const PixelLayout& layout, const RgbaColor& background, std::uint8_t* pixels) {
    const float alpha = std::clamp(background[3], 0.0f, 1.0f);
    const std::uint8_t straight[4] = {ToByte(background[0]), ToByte(background[1]),
                                      ToByte(background[2]), ToByte(alpha)};
    // This is what the GL leaves where only the background was drawn: its clamped colour times its
    // alpha, in bytes.
    const std::uint8_t premultiplied[4] = {ToByte(std::clamp(background[0], 0.0f, 1.0f) * alpha),
                                           ToByte(std::clamp(background[1], 0.0f, 1.0f) * alpha),
                                           ToByte(std::clamp(background[2], 0.0f, 1.0f) * alpha),
                                           straight[3]};
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        std::uint8_t* px = pixels + y * layout.rowBytes;
        for (std::uint32_t x = 0; x < layout.width; ++x, px += 4) {
            const unsigned a = px[3];
            // Opaque pixels are the same in both forms.
            if (a == 255) {
                continue;
            }
            const bool isBackground = a == premultiplied[3] && px[0] == premultiplied[0] &&
                                      px[1] == premultiplied[1] && px[2] == premultiplied[2];
            // A zero alpha keeps no colour to recover, so such a pixel also gets the background's
            // straight colour.
            if (isBackground || a == 0) {
                std::copy(straight, straight + 3, px);
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                // This is a rounded division. For a colour byte of 64 at alpha 128, (16320 + 64) /
                // 128 = 128. min caps the result at 255 where a channel exceeds alpha.
                px[k] = static_cast<std::uint8_t>(std::min(255u, (px[k] * 255u + a / 2) / a));
            }
        }
    }
}

} // namespace velmor::internal
