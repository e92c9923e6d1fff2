/*
 * Implements a texture handle that wraps an RGBA pixmap together with its sampling settings: an
 * sRGB flag, U and V wrap modes, a transform, and an alpha mode with a cutoff. The pixels are
 * checked before the impl is allocated. Decode turns encoded bytes into a texture, or into a null
 * one when DecodeImage yields no pixels. Getters on a null texture return the same defaults the
 * impl starts with, and setters validate enumerations and ranges before storing anything.
 */
#include <velmor/ModelData_Texture.hxx>

#include "internal/ImageDecoding.hxx"
#include "internal/ModelData_ObjectImpl.hxx"

#include <cmath>
#include <stdexcept>
#include <string>

namespace velmor {

namespace internal {
class ModelData_TextureImpl : public ModelData_BaseObjectImpl {
public:
    explicit ModelData_TextureImpl(const ModelData_PixMap& pixels) : myPixels(pixels) {}

    ModelData_PixMap myPixels;
    bool mySRGB = true;
    ModelData_TextureWrapMode myWrapU = ModelData_TWM_Repeat;
    ModelData_TextureWrapMode myWrapV = ModelData_TWM_Repeat;
    ModelData_TextureTransform myTransform;
    ModelData_TextureAlphaMode myAlphaMode = ModelData_TAM_Opaque;
    double myAlphaCutoff = 0.5;
};
} // namespace internal

using namespace internal;

namespace {

// Runs in the initializer list, so bad pixels throw before the impl is allocated.
const ModelData_PixMap& CheckedPixels(const ModelData_PixMap& pixels) {
    if (pixels.PixelFormat() != ModelData_PF_RGBA) {
        throw std::invalid_argument("ModelData_Texture: the pixels must be an RGBA map");
    }
    std::string error;
    // CheckTextureSize fills error, which becomes the tail of the message.
    if (!CheckTextureSize(pixels.Width(), pixels.Height(), error)) {
        throw std::invalid_argument("ModelData_Texture: the picture " + error);
    }
    return pixels;
}

bool IsWrapMode(ModelData_TextureWrapMode mode) {
    return mode == ModelData_TWM_Repeat || mode == ModelData_TWM_ClampToEdge ||
           mode == ModelData_TWM_MirroredRepeat;
}

// Held at namespace scope so Transform can return a reference for a null texture.
const ModelData_TextureTransform theIdentity;

} // namespace

ModelData_Texture::ModelData_Texture(const ModelData_PixMap& pixels)
    : ModelData_BaseObject(new ModelData_TextureImpl(CheckedPixels(pixels))) {}

ModelData_Texture ModelData_Texture::Decode(const unsigned char* bytes, std::size_t size,
                                            std::string& error) {
    const ModelData_PixMap pixels = DecodeImage(bytes, size, error);
    // Decoded pixels that are not RGBA, or that fail the size check, make the constructor throw
    // instead of returning null.
    return pixels.IsNull() ? ModelData_Texture() : ModelData_Texture(pixels);
}

ModelData_PixMap ModelData_Texture::Pixels() const {
    const auto* impl = ImplOf<ModelData_TextureImpl>(*this);
    return impl ? impl->myPixels : ModelData_PixMap();
}

std::uint32_t ModelData_Texture::Width() const {
    const auto* impl = ImplOf<ModelData_TextureImpl>(*this);
    return impl ? impl->myPixels.Width() : 0;
}

std::uint32_t ModelData_Texture::Height() const {
    const auto* impl = ImplOf<ModelData_TextureImpl>(*this);
    return impl ? impl->myPixels.Height() : 0;
}

bool ModelData_Texture::IsSRGB() const {
    const auto* impl = ImplOf<ModelData_TextureImpl>(*this);
    // A null texture reports true, which matches the impl default.
    return impl ? impl->mySRGB : true;
}

void ModelData_Texture::SetSRGB(bool srgb) {
    CheckedImplOf<ModelData_TextureImpl>(*this, "ModelData_Texture::SetSRGB").mySRGB = srgb;
}

ModelData_TextureWrapMode ModelData_Texture::WrapU() const {
    const auto* impl = ImplOf<ModelData_TextureImpl>(*this);
    return impl ? impl->myWrapU : ModelData_TWM_Repeat;
}

ModelData_TextureWrapMode ModelData_Texture::WrapV() const {
    const auto* impl = ImplOf<ModelData_TextureImpl>(*this);
    return impl ? impl->myWrapV : ModelData_TWM_Repeat;
}

void ModelData_Texture::SetWrapModes(ModelData_TextureWrapMode wrapU,
                                     ModelData_TextureWrapMode wrapV) {
    auto& impl = CheckedImplOf<ModelData_TextureImpl>(*this, "ModelData_Texture::SetWrapModes");
    // Both modes are checked before either is stored, so a bad pair changes nothing.
    if (!IsWrapMode(wrapU) || !IsWrapMode(wrapV)) {
        throw std::invalid_argument("ModelData_Texture::SetWrapModes: unknown wrap mode");
    }
    impl.myWrapU = wrapU;
    impl.myWrapV = wrapV;
}

const ModelData_TextureTransform& ModelData_Texture::Transform() const {
    const auto* impl = ImplOf<ModelData_TextureImpl>(*this);
    return impl ? impl->myTransform : theIdentity;
}

void ModelData_Texture::SetTransform(const ModelData_TextureTransform& transform) {
    CheckedImplOf<ModelData_TextureImpl>(*this, "ModelData_Texture::SetTransform").myTransform =
        transform;
}

ModelData_TextureAlphaMode ModelData_Texture::AlphaMode() const {
    const auto* impl = ImplOf<ModelData_TextureImpl>(*this);
    return impl ? impl->myAlphaMode : ModelData_TAM_Opaque;
}

double ModelData_Texture::AlphaCutoff() const {
    const auto* impl = ImplOf<ModelData_TextureImpl>(*this);
    return impl ? impl->myAlphaCutoff : 0.5;
}

void ModelData_Texture::SetAlphaMode(ModelData_TextureAlphaMode mode, double cutoff) {
    auto& impl = CheckedImplOf<ModelData_TextureImpl>(*this, "ModelData_Texture::SetAlphaMode");
    // Enumerations can hold any value, so each accepted mode is listed.
    if (mode != ModelData_TAM_Opaque && mode != ModelData_TAM_Mask && mode != ModelData_TAM_Blend) {
        throw std::invalid_argument("ModelData_Texture::SetAlphaMode: unknown alpha mode");
    }
    // The negated form also rejects NaN, because every comparison with NaN is false.
    if (!(cutoff >= 0.0 && cutoff <= 1.0)) {
        throw std::invalid_argument("ModelData_Texture::SetAlphaMode: the cutoff must lie "
                                    "between 0 and 1");
    }
    // The cutoff is stored whatever the mode.
    impl.myAlphaMode = mode;
    impl.myAlphaCutoff = cutoff;
}

} // namespace velmor
