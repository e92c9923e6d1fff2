// Antialiasing of a viewport.
#ifndef VELMOR_MODELPRS_ANTIALIASINGMODE_HXX
#define VELMOR_MODELPRS_ANTIALIASINGMODE_HXX

namespace velmor {

/// Multisampling of a viewport's frames: min(2^mode, 4) samples per pixel
/// for modes 1 to 3, none for mode 0. Four samples is the most offered, so
/// ModelPrs_AM_High draws as ModelPrs_AM_Medium does.
enum ModelPrs_AntialiasingMode {
    ModelPrs_AM_None = 0,   ///< one sample per pixel
    ModelPrs_AM_Low = 1,    ///< 2 samples
    ModelPrs_AM_Medium = 2, ///< 4 samples
    ModelPrs_AM_High = 3    ///< 4 samples
};

} // namespace velmor

#endif
