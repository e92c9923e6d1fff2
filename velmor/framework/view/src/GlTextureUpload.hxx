// Textures of a render list on the GPU.
#ifndef VELMOR_VIEW_GLTEXTUREUPLOAD_HXX
#define VELMOR_VIEW_GLTEXTUREUPLOAD_HXX

#include "GlObjects.hxx"
#include "TextureImage.hxx"

namespace velmor::internal {

/// A texture on the GPU with its mipmaps, sampled as image.sampling says,
/// from the first level the GL can hold (a smaller one when the picture is
/// larger than maxTextureSize).
GlTexture UploadTexture(const TextureImage& image, GLint maxTextureSize);

} // namespace velmor::internal

#endif
