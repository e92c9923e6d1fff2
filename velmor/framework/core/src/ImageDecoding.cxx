/*
 * Recognises image data by its leading bytes and passes PNG data to DecodePng and JPEG data to
 * DecodeJpeg; other recognised formats get a message naming them. CheckTextureSize tests width and
 * height against the ModelData_Texture limits. Both functions report failure through an error
 * string worded as the rest of a sentence, such as "is empty". DecodeImage returns a default
 * ModelData_PixMap whenever it fails.
 */
#include "internal/ImageDecoding.hxx"

#include <velmor/ModelData_Texture.hxx>

#include <cstring>
#include <string_view>

namespace velmor {
namespace internal {

namespace {

// True when signature appears in bytes starting at offset at. The size test comes first, so memcmp
// never reads beyond size bytes; for example, a 5-byte buffer fails the 6-byte GIF test without
// any comparison.
bool StartsWith(const unsigned char* bytes, std::size_t size, std::string_view signature,
                std::size_t at = 0) {
    return size >= at + signature.size() &&
           std::memcmp(bytes + at, signature.data(), signature.size()) == 0;
}

/// A name for pictures of formats that are not decoded, so that the
/// message says what the file is instead of only what it is not.
const char* KnownOtherFormat(const unsigned char* bytes, std::size_t size) {
    if (StartsWith(bytes, size, "GIF87a") || StartsWith(bytes, size, "GIF89a")) {
        return "GIF";
    }
    // A WebP file is a RIFF container, so the RIFF tag alone is not enough; the format name must
    // also appear at byte 8.
    if (StartsWith(bytes, size, "RIFF") && StartsWith(bytes, size, "WEBP", 8)) {
        return "WebP";
    }
    if (StartsWith(bytes, size, "\xABKTX 20\xBB")) {
        return "KTX2";
    }
    if (StartsWith(bytes, size, "DDS ")) {
        return "DDS";
    }
    // These signatures contain a NUL byte, so the length 4 is given explicitly. A view built from
    // the bare literal would stop at the NUL and be only 3 bytes long.
    if (StartsWith(bytes, size, std::string_view("II*\0", 4)) ||
        StartsWith(bytes, size, std::string_view("MM\0*", 4))) {
        return "TIFF";
    }
    if (StartsWith(bytes, size, "BM")) {
        return "BMP";
    }
    return nullptr;
}

} // namespace

bool CheckTextureSize(std::uint64_t width, std::uint64_t height, std::string& error) {
    // Zero on either side is caught before the limits are checked, so a 0 x 5000 image is reported
    // as having no pixels rather than as too large.
    if (width == 0 || height == 0) {
        error = "has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    // A side over MaxSide fails, and so does an area over MaxPixels even when both sides fit.
    // Because of short-circuiting, the product is formed only after both sides are known to be at
    // most MaxSide.
    if (width > ModelData_Texture::MaxSide || height > ModelData_Texture::MaxSide ||
        width * height > ModelData_Texture::MaxPixels) {
        error = "is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, larger than a texture may be (" +
                std::to_string(ModelData_Texture::MaxSide) + " x " +
                std::to_string(ModelData_Texture::MaxSide) + ", " +
                std::to_string(ModelData_Texture::MaxPixels) + " pixels)";
        return false;
    }
    return true;
}

ModelData_PixMap DecodeImage(const unsigned char* bytes, std::size_t size, std::string& error) {
    // A null pointer counts as empty whatever size says, so the signature checks never receive it.
    if (bytes == nullptr || size == 0) {
        error = "is empty";
        return ModelData_PixMap();
    }
    // Only the PNG and JPEG signatures lead to decoding; any other input ends with a message and
    // an empty pixmap.
    if (StartsWith(bytes, size, "\x89PNG\r\n\x1A\n")) {
        return DecodePng(bytes, size, error);
    }
    if (StartsWith(bytes, size, "\xFF\xD8\xFF")) {
        return DecodeJpeg(bytes, size, error);
    }
    // A recognised format is named in the message; for example, GIF89a bytes give "is a GIF image;
    // textures are read from PNG and JPEG". Unknown data gets the generic message.
    const char* other = KnownOtherFormat(bytes, size);
    error = other ? std::string("is a ") + other + " image; textures are read from PNG and JPEG"
                  : std::string("is not a PNG or JPEG image");
    return ModelData_PixMap();
}

} // namespace internal
} // namespace velmor
