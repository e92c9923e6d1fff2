// Encoded pictures (PNG, JPEG) to RGBA pixel maps for textures.
#ifndef VELMOR_INTERNAL_IMAGEDECODING_HXX
#define VELMOR_INTERNAL_IMAGEDECODING_HXX

#include <velmor/ModelData_PixMap.hxx>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmor {
namespace internal {

/// Refuses a picture larger than a texture may be; the sentence goes to error.
bool CheckTextureSize(std::uint64_t width, std::uint64_t height, std::string& error);

/// An RGBA map (8 bits a channel, straight alpha, sRGB, rows from the top)
/// of a PNG file's picture, or null with a sentence in error.
ModelData_PixMap DecodePng(const unsigned char* bytes, std::size_t size, std::string& error);

/// The same for a JPEG file.
ModelData_PixMap DecodeJpeg(const unsigned char* bytes, std::size_t size, std::string& error);

/// Chooses the decoder by the bytes' signature (not a file name).
ModelData_PixMap DecodeImage(const unsigned char* bytes, std::size_t size, std::string& error);

} // namespace internal
} // namespace velmor

#endif
