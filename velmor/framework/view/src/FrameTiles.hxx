#pragma once

#include "RenderMath.hxx"

#include <cstdint>
#include <vector>

namespace velmor::internal {

/// A rectangle of a picture in pixels, from its top left corner.
struct FrameTile {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// A width x height picture as tiles of at most tileWidth x tileHeight
/// pixels, row by row from the top left; together they cover every pixel
/// once. Large pictures are drawn tile by tile, so their size is not bound
/// by the largest framebuffer the GL can allocate.
std::vector<FrameTile> SplitIntoTiles(std::uint32_t width, std::uint32_t height,
                                      std::uint32_t tileWidth, std::uint32_t tileHeight);

/// The matrix that takes the clip space of the whole picture to that of
/// tile: what the picture shows in the tile's pixels then fills the tile's
/// viewport, pixel for pixel as in the whole picture, so tiles meet without
/// seams and frame exactly what a one-piece frame shows. Row 0 is the top of
/// the picture (the frame is drawn upside down, see OffscreenRenderer).
Mat4 TileProjection(const FrameTile& tile, std::uint32_t width, std::uint32_t height);

} // namespace velmor::internal
