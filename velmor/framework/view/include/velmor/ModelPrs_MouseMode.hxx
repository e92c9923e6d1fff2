// What mouse drags do in interactive viewports.
#ifndef VELMOR_MODELPRS_MOUSEMODE_HXX
#define VELMOR_MODELPRS_MOUSEMODE_HXX

namespace velmor {

/// Current meaning of a drag with the control button.
enum ModelPrs_MouseMode {
    ModelPrs_MM_None = 0,
    ModelPrs_MM_Rotate = 1,
    ModelPrs_MM_Pan = 2,
    ModelPrs_MM_Zoom = 3
};

} // namespace velmor

#endif
