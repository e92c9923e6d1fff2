#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmor::internal {

/// What a texture coordinate outside 0..1 samples.
enum class TextureWrap { Repeat, ClampToEdge, MirroredRepeat };

/// What a texture's alpha does: nothing, cuts texels out below a cutoff, or
/// blends them over what lies behind.
enum class TextureAlpha { Opaque, Mask, Blend };

/// How a texture is sampled.
struct TextureSampling {
    bool srgb = true;
    TextureWrap wrapU = TextureWrap::Repeat;
    TextureWrap wrapV = TextureWrap::Repeat;
    TextureAlpha alpha = TextureAlpha::Opaque;
    float alphaCutoff = 0.5f;
    /// Texture coordinates are sampled at (u', v') = rows * (u, v, 1).
    std::array<std::array<float, 3>, 2> transform{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}};
};

/// A texture ready for the GL: its pixels and their mipmaps, each level
/// half the size of the one before (at least 1) down to 1 x 1, RGBA with 8
/// bits a channel and straight alpha, rows from the top, no padding.
struct TextureImage {
    struct Level {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::vector<std::uint8_t> rgba;
    };

    std::vector<Level> levels;
    TextureSampling sampling;
    /// True when blended and some texel is not opaque: the triangles it
    /// covers are drawn with the translucent ones.
    bool translucent = false;
};

/// The texture of width x height RGBA pixels (rows of rowBytes bytes from
/// the top) with its mipmaps. Levels are averaged in linear light for sRGB
/// pixels (a black and white checkerboard becomes the grey of half the
/// light, not the grey halfway between the codes) and with their colours
/// weighted by alpha, so transparent texels lend a level no colour.
std::shared_ptr<const TextureImage> MakeTextureImage(const std::uint8_t* rgba, std::uint32_t width,
                                                     std::uint32_t height, std::size_t rowBytes,
                                                     const TextureSampling& sampling);

} // namespace velmor::internal
