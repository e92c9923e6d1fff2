// Pictures for texture tests: RGBA maps made in code and their PNG and JPEG files.
#ifndef VELMOR_TESTSUPPORT_IMAGEFILES_HXX
#define VELMOR_TESTSUPPORT_IMAGEFILES_HXX

#include <velmor/ModelData_PixMap.hxx>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmor {
namespace testsupport {

using Rgba8 = std::array<std::uint8_t, 4>;

/// RGBA map of width x height whose pixel (x, y) (y from the top) is texel(x, y).
ModelData_PixMap
MakeRgbaPixMap(std::uint32_t width, std::uint32_t height,
               const std::function<Rgba8(std::uint32_t x, std::uint32_t y)>& texel);

/// 2 x 2 picture: red top left, green top right, blue bottom left, yellow bottom right.
ModelData_PixMap MakeFourColourPixMap();

/// Square checkerboard of side x side texels, black and white, alternating per texel.
ModelData_PixMap MakeCheckerPixMap(std::uint32_t side);

/// The picture of an RGBA map, written by libpng (RGBA, or RGB when opaque is true).
std::vector<unsigned char> EncodePng(const ModelData_PixMap& rgba, bool opaque = false);

/// The picture of an RGBA map written by libjpeg-turbo (colour, 4:4:4, quality 100).
std::vector<unsigned char> EncodeJpeg(const ModelData_PixMap& rgba);

/// The RGBA pixel (x, y) of a map.
Rgba8 PixelOf(const ModelData_PixMap& rgba, std::uint32_t x, std::uint32_t y);

} // namespace testsupport
} // namespace velmor

#endif
