// Mouse buttons of interactive viewports.
#ifndef VELMOR_MODELPRS_MOUSEBUTTON_HXX
#define VELMOR_MODELPRS_MOUSEBUTTON_HXX

namespace velmor {

/// The mouse button that drives camera control in interactive hosts.
enum ModelPrs_MouseButton {
    ModelPrs_MB_None = 0,
    ModelPrs_MB_Left = 1,
    ModelPrs_MB_Middle = 2,
    ModelPrs_MB_Right = 3
};

} // namespace velmor

#endif
