/*
 * Turns the data model's textures into TextureImages once each, keyed by the texture's
 * implementation pointer. SamplingOf translates wrap modes, alpha mode, cutoff and the texture
 * transform into the renderer's TextureSampling.
 */
#include "SharedTextures.hxx"

#include <cmath>

namespace velmor::internal {

namespace {

// Any mode other than the two named ones samples as Repeat.
TextureWrap WrapOf(ModelData_TextureWrapMode mode) {
    switch (mode) {
    case ModelData_TWM_ClampToEdge:
        return TextureWrap::ClampToEdge;
    case ModelData_TWM_MirroredRepeat:
        return TextureWrap::MirroredRepeat;
    default:
        return TextureWrap::Repeat;
    }
}

// Any mode other than Mask and Blend is treated as Opaque.
TextureAlpha AlphaOf(ModelData_TextureAlphaMode mode) {
    switch (mode) {
    case ModelData_TAM_Mask:
        return TextureAlpha::Mask;
    case ModelData_TAM_Blend:
        return TextureAlpha::Blend;
    default:
        return TextureAlpha::Opaque;
    }
}

} // namespace

TextureSampling SamplingOf(const ModelData_Texture& texture) {
    TextureSampling sampling;
    sampling.srgb = texture.IsSRGB();
    sampling.wrapU = WrapOf(texture.WrapU());
    sampling.wrapV = WrapOf(texture.WrapV());
    sampling.alpha = AlphaOf(texture.AlphaMode());
    sampling.alphaCutoff = static_cast<float>(texture.AlphaCutoff());
    // The transform's matrix: the images of the axes and of the origin.
    const ModelData_TextureTransform& transform = texture.Transform();
    // This reads the transform as affine. For a transform that scales by 2 and shifts u by 0.5,
    // the origin goes to (0.5,0) and the u axis to (2.5,0), which gives the first row {2, 0, 0.5}.
    const ModelData_XY origin = transform.Apply(ModelData_XY(0, 0));
    const ModelData_XY uAxis = transform.Apply(ModelData_XY(1, 0));
    const ModelData_XY vAxis = transform.Apply(ModelData_XY(0, 1));
    sampling.transform = {
        {{static_cast<float>(uAxis.X() - origin.X()), static_cast<float>(vAxis.X() - origin.X()),
          static_cast<float>(origin.X())},
         {static_cast<float>(uAxis.Y() - origin.Y()), static_cast<float>(vAxis.Y() - origin.Y()),
          static_cast<float>(origin.Y())}}};
    return sampling;
}

std::shared_ptr<const TextureImage> SharedTextures::Find(const ModelData_Texture& texture) {
    // A null texture returns before the lock is taken.
    if (texture.IsNull()) {
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(myMutex);
    // Storing the texture in the entry keeps its implementation alive, so the pointer key cannot
    // be reused by another texture.
    Entry& entry = myEntries[texture.Impl()];
    if (!entry.image) {
        // The conversion runs while the mutex is held, so concurrent calls wait for it.
        const ModelData_PixMap pixels = texture.Pixels();
        entry.texture = texture;
        entry.image = MakeTextureImage(pixels.PixelData(), pixels.Width(), pixels.Height(),
                                       pixels.RowBytes(), SamplingOf(texture));
    }
    return entry.image;
}

} // namespace velmor::internal
