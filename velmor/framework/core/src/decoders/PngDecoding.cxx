#include "internal/ImageDecoding.hxx"

#include <png.h>

#include <new>

namespace velmor {
namespace internal {

namespace {

/// Frees libpng's state of a read, however it ends.
class PngRead {
public:
    PngRead() {
        myImage.version = PNG_IMAGE_VERSION;
        myImage.opaque = nullptr;
    }
    ~PngRead() { png_image_free(&myImage); }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;

    png_image& Image() { return myImage; }

private:
    png_image myImage{};
};

std::string Damaged(const png_image& image) {
    return std::string("is a damaged PNG image (") + image.message + ")";
}

} // namespace

ModelData_PixMap DecodePng(const unsigned char* bytes, std::size_t size, std::string& error) {
    PngRead read;
    png_image& image = read.Image();
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        error = Damaged(image);
        return ModelData_PixMap();
    }
    if (!CheckTextureSize(image.width, image.height, error)) {
        return ModelData_PixMap();
    }
    // 8-bit sRGB with straight alpha, whatever the file holds (palette,
    // grey, 16 bits, a gamma of its own): libpng converts.
    image.format = PNG_FORMAT_RGBA;
    ModelData_PixMap pixels(ModelData_PF_RGBA, image.width, image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.ChangePixelData(),
                               static_cast<png_int_32>(pixels.RowBytes()), nullptr)) {
        error = Damaged(image);
        return ModelData_PixMap();
    }
    return pixels;
}

} // namespace internal
} // namespace velmor
