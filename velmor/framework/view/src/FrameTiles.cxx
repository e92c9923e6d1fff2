#include "FrameTiles.hxx"

#include <algorithm>

namespace velmor::internal {

std::vector<FrameTile> SplitIntoTiles(std::uint32_t width, std::uint32_t height,
                                      std::uint32_t tileWidth, std::uint32_t tileHeight) {
    std::vector<FrameTile> tiles;
    if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0) {
        return tiles;
    }
    for (std::uint32_t y = 0; y < height; y += std::min(tileHeight, height - y)) {
        for (std::uint32_t x = 0; x < width; x += std::min(tileWidth, width - x)) {
            tiles.push_back(
                {x, y, std::min(tileWidth, width - x), std::min(tileHeight, height - y)});
        }
    }
    return tiles;
}

Mat4 TileProjection(const FrameTile& tile, std::uint32_t width, std::uint32_t height) {
    // In normalised device coordinates the tile spans 2 * x / width - 1 to
    // 2 * (x + w) / width - 1; scale that span to -1 .. 1. Applied in clip
    // space, the offset is multiplied by w so it survives the division.
    const double scaleX = static_cast<double>(width) / tile.width;
    const double scaleY = static_cast<double>(height) / tile.height;
    Mat4 m;
    m.At(0, 0) = static_cast<float>(scaleX);
    m.At(1, 1) = static_cast<float>(scaleY);
    m.At(0, 3) = static_cast<float>((static_cast<double>(width) - 2.0 * tile.x) / tile.width - 1.0);
    m.At(1, 3) =
        static_cast<float>((static_cast<double>(height) - 2.0 * tile.y) / tile.height - 1.0);
    return m;
}

} // namespace velmor::internal
