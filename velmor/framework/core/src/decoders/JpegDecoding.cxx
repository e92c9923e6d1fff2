/*
 * Decodes a JPEG held in memory into an RGBA pixel map with libjpeg-turbo. The decoder handle is
 * owned by a Base_UniqueOwner, so tjDestroy runs on every return. The header is read first to get
 * the size, the size is checked against the texture limit, and only then is the map allocated and
 * filled. Any failure returns a null map and leaves a sentence in error.
 */
#include "internal/ImageDecoding.hxx"

#include <velmor/Base_UniqueOwner.hxx>

#include <turbojpeg.h>

#include <limits>

namespace velmor {
namespace internal {

namespace {

struct TurboJpegTraits {
    static tjhandle Empty() { return nullptr; }
    static void Close(tjhandle handle) { tjDestroy(handle); }
};
using TurboJpegDecoder = Base_UniqueOwner<tjhandle, TurboJpegTraits>;

std::string Damaged(tjhandle decoder) {
    return std::string("is a damaged or unsupported JPEG image (") + tjGetErrorStr2(decoder) + ")";
}

} // namespace

ModelData_PixMap DecodeJpeg(const unsigned char* bytes, std::size_t size, std::string& error) {
    // Both libjpeg-turbo calls take the length as unsigned long, which is 32 bits on some
    // platforms, so a larger size would be cut short by the casts below.
    if (size > std::numeric_limits<unsigned long>::max()) {
        error = "is too large a JPEG image";
        return ModelData_PixMap();
    }
    const TurboJpegDecoder decoder(tjInitDecompress());
    if (!decoder) {
        // With no handle there is no decoder state, so the text comes from
        // tjGetErrorStr2(nullptr), libjpeg-turbo's global error.
        error = std::string("cannot be decoded: ") + tjGetErrorStr2(nullptr);
        return ModelData_PixMap();
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.Get(), bytes, static_cast<unsigned long>(size), &width, &height,
                            &subsampling, &colorspace) != 0) {
        error = Damaged(decoder.Get());
        return ModelData_PixMap();
    }
    // Negative sizes are refused before the casts to unsigned, which would turn them into huge
    // values.
    if (width < 0 || height < 0 ||
        !CheckTextureSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                          error)) {
        return ModelData_PixMap();
    }
    // The map's RowBytes is passed as the pitch below, so any padding at the end of its rows is
    // respected.
    ModelData_PixMap pixels(ModelData_PF_RGBA, static_cast<std::uint32_t>(width),
                            static_cast<std::uint32_t>(height));
    // Progressive files with absurdly many scans are refused rather than
    // decoded for minutes; warnings (a few missing bytes at the end) are not
    // failures, as in every viewer.
    if (tjDecompress2(decoder.Get(), bytes, static_cast<unsigned long>(size),
                      pixels.ChangePixelData(), width, static_cast<int>(pixels.RowBytes()), height,
                      TJPF_RGBA, TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(decoder.Get()) != TJERR_WARNING) {
        error = Damaged(decoder.Get());
        return ModelData_PixMap();
    }
    return pixels;
}

} // namespace internal
} // namespace velmor
