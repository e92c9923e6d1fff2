// A picture laid on a surface through texture coordinates.
#ifndef VELMOR_MODELDATA_TEXTURE_HXX
#define VELMOR_MODELDATA_TEXTURE_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_PixMap.hxx>
#include <velmor/ModelData_TextureAlphaMode.hxx>
#include <velmor/ModelData_TextureTransform.hxx>
#include <velmor/ModelData_TextureWrapMode.hxx>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmor {

/// A base-colour texture: decoded pixels (RGBA, 8 bits a channel, straight
/// alpha, rows from the top of the image), how they are sampled (wrap modes
/// along u and v, an optional transform of the coordinates) and what their
/// alpha does. The pixels are sRGB-encoded colours unless marked linear.
/// Textures are handles: copies share one object, and several textures may
/// share one pixel map (the same image sampled differently). A
/// default-built texture is null.
class VELMOR_CORE_EXPORT ModelData_Texture : public ModelData_BaseObject {
public:
    /// Largest width or height of a texture.
    static constexpr std::uint32_t MaxSide = 16384;
    /// Largest number of pixels of a texture (64 Mi: 256 MiB decoded).
    static constexpr std::uint64_t MaxPixels = std::uint64_t(1) << 26;

    ModelData_Texture() noexcept = default;
    /// Texture of pixels, which must be an RGBA map of at least one pixel
    /// and at most MaxSide x MaxSide, MaxPixels pixels; otherwise throws
    /// std::invalid_argument. The map is shared, not copied.
    explicit ModelData_Texture(const ModelData_PixMap& pixels);

    /// Decodes a PNG or JPEG image held in memory into a new texture. On
    /// failure the texture is null and error says why in a sentence that
    /// can follow the image's name ("is not a PNG or JPEG image (it looks
    /// like GIF)", "is a damaged PNG image (...)", "is 40000 x 20 pixels,
    /// larger than a texture may be (16384 x 16384, 67108864 pixels)").
    /// The size is checked before any pixel is decoded.
    static ModelData_Texture Decode(const unsigned char* bytes, std::size_t size,
                                    std::string& error);

    /// The pixels (an RGBA map; null for a null texture).
    ModelData_PixMap Pixels() const;
    std::uint32_t Width() const;
    std::uint32_t Height() const;

    /// True (the default) when the pixels are sRGB-encoded colours, as
    /// base-colour images are; false when they are linear values.
    bool IsSRGB() const;
    void SetSRGB(bool srgb);

    ModelData_TextureWrapMode WrapU() const;
    ModelData_TextureWrapMode WrapV() const;
    /// Throws std::invalid_argument for a value outside the enumeration.
    void SetWrapModes(ModelData_TextureWrapMode wrapU, ModelData_TextureWrapMode wrapV);

    /// The transform of the texture coordinates (the identity by default).
    const ModelData_TextureTransform& Transform() const;
    void SetTransform(const ModelData_TextureTransform& transform);

    ModelData_TextureAlphaMode AlphaMode() const;
    /// For ModelData_TAM_Mask: texels with an alpha below it are not drawn.
    double AlphaCutoff() const;
    /// Throws std::invalid_argument for a mode outside the enumeration or
    /// a cutoff outside 0..1.
    void SetAlphaMode(ModelData_TextureAlphaMode mode, double cutoff = 0.5);
};

} // namespace velmor

#endif
