/*
 * Builds RGBA pixel maps from a per-texel function and encodes them as PNG through libpng's
 * simplified write API or as JPEG through the TurboJPEG API. MakeRgbaPixMap fills the map row by
 * row at four bytes per pixel, and the fixed pictures are built on it. When EncodePng drops alpha,
 * it reads pixels back through PixelOf. Both encoders throw std::runtime_error carrying the
 * library's message when encoding fails.
 */
#include <velmor/testsupport/ImageFiles.hxx>

#include <png.h>
#include <turbojpeg.h>

#include <stdexcept>
#include <string>

namespace velmor {
namespace testsupport {

ModelData_PixMap MakeRgbaPixMap(std::uint32_t width, std::uint32_t height,
                                const std::function<Rgba8(std::uint32_t, std::uint32_t)>& texel) {
    ModelData_PixMap map(ModelData_PF_RGBA, width, height);
    // Each row is reached through ChangeRow rather than one flat offset, so the loop does not
    // depend on the map's row stride; only x * 4 within a row assumes four bytes per pixel.
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = map.ChangeRow(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgba8 value = texel(x, y);
            for (std::size_t c = 0; c < 4; ++c) {
                row[x * 4 + c] = value[c];
            }
        }
    }
    return map;
}

ModelData_PixMap MakeFourColourPixMap() {
    return MakeRgbaPixMap(2, 2, [](std::uint32_t x, std::uint32_t y) -> Rgba8 {
        // The outer index is the row, so colours[0] is the top row: red at (0, 0), green at (1,
        // 0).
        static const Rgba8 colours[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                            {{0, 0, 255, 255}, {255, 255, 0, 255}}};
        return colours[y][x];
    });
}

ModelData_PixMap MakeCheckerPixMap(std::uint32_t side) {
    return MakeRgbaPixMap(side, side, [](std::uint32_t x, std::uint32_t y) -> Rgba8 {
        // An even x + y gives black, so (0, 0) is black and every neighbour flips; for side 3 the
        // four corners and the centre (1, 1) are black.
        const std::uint8_t value = (x + y) % 2 == 0 ? 0 : 255;
        return {value, value, value, 255};
    });
}

std::vector<unsigned char> EncodePng(const ModelData_PixMap& rgba, bool opaque) {
    std::vector<unsigned char> rgb;
    const void* source = rgba.PixelData();
    png_int_32 stride = static_cast<png_int_32>(rgba.RowBytes());
    // For opaque output each pixel's alpha byte is dropped into a tightly packed RGB copy, whose
    // stride is Width * 3 instead of the map's RowBytes.
    if (opaque) {
        for (std::uint32_t y = 0; y < rgba.Height(); ++y) {
            for (std::uint32_t x = 0; x < rgba.Width(); ++x) {
                const Rgba8 px = PixelOf(rgba, x, y);
                rgb.insert(rgb.end(), px.begin(), px.begin() + 3);
            }
        }
        source = rgb.data();
        stride = static_cast<png_int_32>(rgba.Width() * 3);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = rgba.Width();
    image.height = rgba.Height();
    image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size it needs; the second call writes into a
    // buffer of that size and leaves in size the bytes actually written, hence the resize.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, stride, nullptr)) {
        throw std::runtime_error(std::string("libpng: ") + image.message);
    }
    std::vector<unsigned char> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, source, stride, nullptr)) {
        throw std::runtime_error(std::string("libpng: ") + image.message);
    }
    file.resize(size);
    return file;
}

std::vector<unsigned char> EncodeJpeg(const ModelData_PixMap& rgba) {
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // jpeg starts null, so TurboJPEG allocates the output buffer itself; width, row stride and
    // height are narrowed to int for its API.
    const int failed =
        tjCompress2(encoder, rgba.PixelData(), static_cast<int>(rgba.Width()),
                    static_cast<int>(rgba.RowBytes()), static_cast<int>(rgba.Height()), TJPF_RGBA,
                    &jpeg, &size, TJSAMP_444, 100, TJFLAG_ACCURATEDCT);
    std::vector<unsigned char> file;
    if (failed == 0) {
        file.assign(jpeg, jpeg + size);
    }
    // The error text is taken before tjDestroy releases the handle it belongs to, and both the
    // buffer and the handle are freed on either path before the throw.
    const std::string reason = failed ? tjGetErrorStr2(encoder) : "";
    tjFree(jpeg);
    tjDestroy(encoder);
    if (failed) {
        throw std::runtime_error("libjpeg-turbo: " + reason);
    }
    return file;
}

Rgba8 PixelOf(const ModelData_PixMap& rgba, std::uint32_t x, std::uint32_t y) {
    // The offset x * 4 reads four bytes from row y whatever the map's format.
    const unsigned char* px = rgba.Row(y) + x * 4;
    return {px[0], px[1], px[2], px[3]};
}

} // namespace testsupport
} // namespace velmor
