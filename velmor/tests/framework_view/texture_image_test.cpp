// Textures are handed to the GL with mipmaps averaged in light, with alpha
// weighing colours, so far textures look as their texels average.
#include "TextureImage.hxx"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace velmor::internal {
namespace {

// Packs texels row after row with no padding, width × 4 bytes a row, asking texel for each (x, y).
std::vector<std::uint8_t>
Pixels(std::uint32_t width, std::uint32_t height,
       const std::function<std::array<std::uint8_t, 4>(std::uint32_t, std::uint32_t)>& texel) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto value = texel(x, y);
            rgba.insert(rgba.end(), value.begin(), value.end());
        }
    }
    return rgba;
}

// Reads a level as tightly packed RGBA, which matches how the levels are stored.
std::array<int, 4> Texel(const TextureImage::Level& level, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = level.rgba.data() + (std::size_t(y) * level.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Each level halves both sides rounding down, and never below 1: 5×3, then 2×1, then 1×1. A
// uniform colour stays unchanged through every level.
TEST(TextureImage, LevelsHalveDownToOneTexel) {
    const auto rgba = Pixels(5, 3, [](auto, auto) {
        return std::array<std::uint8_t, 4>{9, 9, 9, 255};
    });
    const auto image = MakeTextureImage(rgba.data(), 5, 3, 5 * 4, TextureSampling());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    for (const TextureImage::Level& level : image->levels) {
        sizes.emplace_back(level.width, level.height);
    }
    EXPECT_EQ(sizes,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5, 3}, {2, 1}, {1, 1}}));
    EXPECT_EQ(Texel(image->levels.back(), 0, 0), (std::array<int, 4>{9, 9, 9, 255}));
}

// Averaging 0 and 255 in light gives linear 0.5, which sRGB encodes as about 187.5, rounded to
// 188. A uniform level then stays at 188. Averaging the codes directly gives 127.5, rounded to
// 128.
TEST(TextureImage, ACheckerboardAveragesInLightForSrgbAndInCodesForLinear) {
    const auto rgba = Pixels(4, 4, [](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t v = (x + y) % 2 ? 255 : 0;
        return std::array<std::uint8_t, 4>{v, v, v, 255};
    });
    TextureSampling sampling;
    const auto srgb = MakeTextureImage(rgba.data(), 4, 4, 16, sampling);
    EXPECT_EQ(Texel(srgb->levels[1], 1, 1), (std::array<int, 4>{188, 188, 188, 255}));
    EXPECT_EQ(Texel(srgb->levels[2], 0, 0), (std::array<int, 4>{188, 188, 188, 255}));
    sampling.srgb = false;
    const auto linear = MakeTextureImage(rgba.data(), 4, 4, 16, sampling);
    EXPECT_EQ(Texel(linear->levels[1], 0, 0), (std::array<int, 4>{128, 128, 128, 255}));
}

// Blend weights colour by alpha: transparent blue adds nothing, so red stays 255 while alpha
// averages to 128 and the image counts as translucent. Opaque counts red and blue equally, so
// their channels match.
TEST(TextureImage, TransparentTexelsLendNoColourWhenAlphaCounts) {
    // Red where opaque, blue where fully transparent.
    const auto rgba = Pixels(2, 2, [](std::uint32_t x, std::uint32_t) {
        return x == 0 ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                      : std::array<std::uint8_t, 4>{0, 0, 255, 0};
    });
    TextureSampling sampling;
    sampling.alpha = TextureAlpha::Blend;
    const auto blended = MakeTextureImage(rgba.data(), 2, 2, 8, sampling);
    EXPECT_EQ(Texel(blended->levels[1], 0, 0), (std::array<int, 4>{255, 0, 0, 128}));
    EXPECT_TRUE(blended->translucent);
    // Opaque textures ignore alpha: both colours count.
    sampling.alpha = TextureAlpha::Opaque;
    const auto opaque = MakeTextureImage(rgba.data(), 2, 2, 8, sampling);
    EXPECT_EQ(Texel(opaque->levels[1], 0, 0)[0], Texel(opaque->levels[1], 0, 0)[2]);
    EXPECT_FALSE(opaque->translucent);
}

// Rows here are 12 bytes long for 8 bytes of pixels, so (1, 1) starts at byte 12 + 4. Level 0
// comes out repacked without the padding.
TEST(TextureImage, RowsMayBePadded) {
    std::vector<std::uint8_t> rgba(2 * 12, 0);
    rgba[12 + 4 + 0] = 200; // pixel (1, 1) red, after a padded row of 12 bytes
    const auto image = MakeTextureImage(rgba.data(), 2, 2, 12, TextureSampling());
    EXPECT_EQ(Texel(image->levels[0], 1, 1)[0], 200);
    EXPECT_EQ(Texel(image->levels[0], 0, 1)[0], 0);
}

} // namespace
} // namespace velmor::internal
