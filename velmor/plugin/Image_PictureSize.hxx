// The size of the picture a transfer renders, for the writer and for
// programs that prepare for it (a renderer warmed up for that size).
#ifndef VELMOR_IMAGE_PICTURESIZE_HXX
#define VELMOR_IMAGE_PICTURESIZE_HXX

#include <Image_WriterParameters.hxx>

#include <cstdint>

namespace velmor {

/// Width and height of new parameters, and the picture's size when the
/// parameters give 0 for either side.
constexpr std::uint32_t Image_DefaultPictureSide = 1024;

/// A picture's size in pixels.
struct Image_PictureSize {
    std::uint32_t width = Image_DefaultPictureSide;
    std::uint32_t height = Image_DefaultPictureSide;

    friend constexpr bool operator==(const Image_PictureSize& a, const Image_PictureSize& b) {
        return a.width == b.width && a.height == b.height;
    }
};

/// The size a transfer renders for the given width and height: their low
/// 32 bits (the viewport counts pixels in 32 bits); when either is 0, the
/// default square.
constexpr Image_PictureSize Image_RenderedPictureSize(std::uint64_t width, std::uint64_t height) {
    const auto low = [](std::uint64_t side) { return static_cast<std::uint32_t>(side); };
    if (low(width) == 0 || low(height) == 0) {
        return Image_PictureSize{};
    }
    return Image_PictureSize{low(width), low(height)};
}

/// The size a transfer with parameters renders. Inline, so a program that
/// links the plug-in asks it without a further export.
inline Image_PictureSize Image_RenderedPictureSize(const Image_WriterParameters& parameters) {
    return Image_RenderedPictureSize(parameters.Width(), parameters.Height());
}

} // namespace velmor

#endif
