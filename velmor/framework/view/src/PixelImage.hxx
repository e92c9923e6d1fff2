#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor::internal {

/// A picture read back from the renderer.
///
/// Layout: rows from the top of the picture to the bottom; each row holds
/// `width` pixels of 3 bytes (R, G, B) or 4 bytes (R, G, B, A, straight
/// alpha) and is padded with zero bytes to a multiple of 4 bytes (OpenGL's
/// default pack alignment), so `rowBytes` = (width * channels + 3) & ~3.
struct PixelImage {
    enum class Format { Rgb, Rgba };

    Format format = Format::Rgb;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> bytes;

    int Channels() const { return format == Format::Rgb ? 3 : 4; }
    const std::uint8_t* Pixel(std::uint32_t x, std::uint32_t y) const {
        return bytes.data() + y * rowBytes + static_cast<std::size_t>(x) * Channels();
    }
};

/// Shape of a picture about to be read back (PixelImage's layout).
struct PixelLayout {
    PixelImage::Format format = PixelImage::Format::Rgb;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t rowBytes = 0;
};

/// Row size in bytes for the layout above.
inline std::size_t PaddedRowBytes(std::uint32_t width, int channels) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(channels) + 3u) &
           ~static_cast<std::size_t>(3u);
}

} // namespace velmor::internal
