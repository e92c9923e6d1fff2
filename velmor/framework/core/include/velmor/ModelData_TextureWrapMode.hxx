// How a texture repeats outside its image.
#ifndef VELMOR_MODELDATA_TEXTUREWRAPMODE_HXX
#define VELMOR_MODELDATA_TEXTUREWRAPMODE_HXX

namespace velmor {

/// What a texture coordinate outside 0..1 samples, along one axis.
enum ModelData_TextureWrapMode {
    ModelData_TWM_Repeat = 0,        ///< the image tiles (the default)
    ModelData_TWM_ClampToEdge = 1,   ///< the edge texels continue
    ModelData_TWM_MirroredRepeat = 2 ///< the image tiles, every other copy mirrored
};

} // namespace velmor

#endif
