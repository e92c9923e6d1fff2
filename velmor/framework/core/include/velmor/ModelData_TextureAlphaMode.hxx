// What a texture's alpha channel does.
#ifndef VELMOR_MODELDATA_TEXTUREALPHAMODE_HXX
#define VELMOR_MODELDATA_TEXTUREALPHAMODE_HXX

namespace velmor {

/// How the alpha of a texture's pixels reaches the picture.
enum ModelData_TextureAlphaMode {
    ModelData_TAM_Opaque = 0, ///< alpha is ignored: the surface is opaque (the default)
    ModelData_TAM_Mask = 1,   ///< texels whose alpha is below the cutoff are not drawn
    ModelData_TAM_Blend = 2   ///< alpha below 1 is translucent, blended over what lies behind
};

} // namespace velmor

#endif
