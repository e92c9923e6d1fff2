/*
 * Builds a TextureImage: it copies the pixels without row padding, then appends halved levels down
 * to 1 x 1. CodeConversion moves 8-bit codes to light and back (sRGB or identity) so that
 * HalveLevel averages in light. Whether alpha weighs the average depends on the sampling's alpha
 * mode and on whether any texel is see-through.
 */
#include "TextureImage.hxx"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor::internal {

namespace {

/// 8-bit codes to light and back: sRGB's curve, or the identity for linear
/// pixels. Light back to codes goes through a table of 65536 steps, fine
/// enough to round every code to itself.
class CodeConversion {
public:
    // The first table maps each of the 256 codes through sRGB's decode curve. The second samples
    // the encode curve at 65536 evenly spaced light values and rounds each result to a code.
    explicit CodeConversion(bool srgb) {
        for (int code = 0; code < 256; ++code) {
            const double c = code / 255.0;
            myToLight[static_cast<std::size_t>(code)] = static_cast<float>(
                !srgb ? c : (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4)));
        }
        myToCode.resize(theSteps + 1);
        for (std::size_t i = 0; i <= theSteps; ++i) {
            const double light = static_cast<double>(i) / theSteps;
            const double c =
                !srgb ? light
                      : (light <= 0.0031308 ? light * 12.92
                                            : 1.055 * std::pow(light, 1.0 / 2.4) - 0.055);
            myToCode[i] = static_cast<std::uint8_t>(std::clamp(c * 255.0 + 0.5, 0.0, 255.0));
        }
    }

    float ToLight(std::uint8_t code) const { return myToLight[code]; }
    std::uint8_t ToCode(float light) const {
        const float clamped = std::clamp(light, 0.0f, 1.0f);
        // Light is clamped to 0..1 and rounded to the nearest of the 65536 steps.
        return myToCode[static_cast<std::size_t>(clamped * theSteps + 0.5f)];
    }

private:
    static constexpr std::size_t theSteps = 65535;
    std::array<float, 256> myToLight{};
    std::vector<std::uint8_t> myToCode;
};

/// The next level: each texel the alpha-weighted mean of up to four.
TextureImage::Level HalveLevel(const TextureImage::Level& source, const CodeConversion& codes,
                               bool weighByAlpha) {
    TextureImage::Level level;
    level.width = std::max(1u, source.width / 2);
    level.height = std::max(1u, source.height / 2);
    level.rgba.resize(std::size_t(level.width) * level.height * 4);
    const auto texel = [&source](std::uint32_t x, std::uint32_t y) {
        // The clamp only matters for a side of 1 texel, where the "+1" neighbour is the texel
        // itself.
        x = std::min(x, source.width - 1);
        y = std::min(y, source.height - 1);
        return source.rgba.data() + (std::size_t(y) * source.width + x) * 4;
    };
    std::uint8_t* out = level.rgba.data();
    for (std::uint32_t y = 0; y < level.height; ++y) {
        for (std::uint32_t x = 0; x < level.width; ++x, out += 4) {
            float light[3] = {0, 0, 0};
            float alpha = 0;
            float weights = 0;
            for (const std::uint8_t* t : {texel(2 * x, 2 * y), texel(2 * x + 1, 2 * y),
                                          texel(2 * x, 2 * y + 1), texel(2 * x + 1, 2 * y + 1)}) {
                const float a = t[3] / 255.0f;
                const float weight = weighByAlpha ? a : 1.0f;
                for (int c = 0; c < 3; ++c) {
                    light[c] += codes.ToLight(t[c]) * weight;
                }
                // Alpha is a plain mean of the four texels, whatever the weights are.
                alpha += a;
                weights += weight;
            }
            for (int c = 0; c < 3; ++c) {
                // When all four texels are fully transparent under alpha weighting, the colour
                // becomes 0. With alphas 255, 255, 0 and 0, only the two opaque texels set the
                // colour, and the alpha is 0.5 * 255 + 0.5, which truncates to 128.
                out[c] = codes.ToCode(weights > 0 ? light[c] / weights : 0.0f);
            }
            out[3] = static_cast<std::uint8_t>(alpha / 4.0f * 255.0f + 0.5f);
        }
    }
    return level;
}

} // namespace

std::shared_ptr<const TextureImage> MakeTextureImage(const std::uint8_t* rgba, std::uint32_t width,
                                                     std::uint32_t height, std::size_t rowBytes,
                                                     const TextureSampling& sampling) {
    auto image = std::make_shared<TextureImage>();
    image->sampling = sampling;
    TextureImage::Level& base = image->levels.emplace_back();
    base.width = width;
    base.height = height;
    base.rgba.resize(std::size_t(width) * height * 4);
    bool opaque = true;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + y * rowBytes;
        // The rows are copied tightly at width * 4 bytes, whatever rowBytes is.
        std::copy(row, row + std::size_t(width) * 4, base.rgba.data() + std::size_t(y) * width * 4);
        // Scanning for opacity stops at the first texel whose alpha is below 255.
        for (std::uint32_t x = 0; x < width && opaque; ++x) {
            opaque = row[x * 4 + 3] == 255;
        }
    }
    image->translucent = sampling.alpha == TextureAlpha::Blend && !opaque;

    const CodeConversion codes(sampling.srgb);
    // Alpha that is ignored must not weigh colours either.
    const bool weighByAlpha = sampling.alpha != TextureAlpha::Opaque && !opaque;
    // Each pass halves the last level, with no side going below 1. For example, 8 x 2 becomes 4 x
    // 1, then 2 x 1, then 1 x 1, which makes four levels.
    while (image->levels.back().width > 1 || image->levels.back().height > 1) {
        TextureImage::Level next = HalveLevel(image->levels.back(), codes, weighByAlpha);
        image->levels.push_back(std::move(next));
    }
    return image;
}

} // namespace velmor::internal
