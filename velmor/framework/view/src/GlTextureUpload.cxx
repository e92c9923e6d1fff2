/*
 * Uploads a decoded TextureImage as a mipmapped 2D texture, skipping leading levels that exceed
 * the GL's size limit, and maps the image's wrap modes to GL's.
 */
#include "GlTextureUpload.hxx"

#include <cstddef>
#include <cstdint>

namespace velmor::internal {

namespace {
// Any value other than the two named cases becomes GL_REPEAT.
GLint GlWrap(TextureWrap wrap) {
    switch (wrap) {
    case TextureWrap::ClampToEdge:
        return GL_CLAMP_TO_EDGE;
    case TextureWrap::MirroredRepeat:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}
} // namespace

GlTexture UploadTexture(const TextureImage& image, GLint maxTextureSize) {
    GlTexture texture = MakeTexture();
    Gl().BindTexture(GL_TEXTURE_2D, texture.Get());
    std::size_t first = 0;
    // Skips levels while either side exceeds the limit, but never the last level. For example,
    // levels of 8192, 4096 and 2048 with a limit of 4096 give first = 1.
    while (first + 1 < image.levels.size() &&
           (image.levels[first].width > static_cast<std::uint32_t>(maxTextureSize) ||
            image.levels[first].height > static_cast<std::uint32_t>(maxTextureSize))) {
        ++first;
    }
    Gl().PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLint format = image.sampling.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    for (std::size_t level = first; level < image.levels.size(); ++level) {
        const TextureImage::Level& pixels = image.levels[level];
        // The first kept level becomes GL level 0, so the kept levels are renumbered from 0.
        Gl().TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level - first), format,
                        static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height), 0,
                        GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    }
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // The top level is the number of uploaded levels minus one, so the mipmap filter never reaches
    // a level that was not supplied. Three levels with first = 1 give 1.
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                       static_cast<GLint>(image.levels.size() - 1 - first));
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlWrap(image.sampling.wrapU));
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlWrap(image.sampling.wrapV));
    Gl().BindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

} // namespace velmor::internal
