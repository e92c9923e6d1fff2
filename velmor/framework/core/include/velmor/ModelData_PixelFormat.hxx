// Pixel formats of ModelData_PixMap.
#ifndef VELMOR_MODELDATA_PIXELFORMAT_HXX
#define VELMOR_MODELDATA_PIXELFORMAT_HXX

namespace velmor {

/// Byte layout of one pixel.
enum ModelData_PixelFormat {
    ModelData_PF_Undefined = 0,
    ModelData_PF_RGB = 1,   ///< 3 bytes: red, green, blue
    ModelData_PF_RGBA = 2,  ///< 4 bytes: red, green, blue, alpha
    ModelData_PF_Alpha = 3, ///< 1 byte: alpha
    ModelData_PF_Gray = 4   ///< 1 byte: grey level
};

} // namespace velmor

#endif
