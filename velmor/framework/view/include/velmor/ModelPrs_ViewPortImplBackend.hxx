// Interaction and rendering settings of a viewport.
#ifndef VELMOR_MODELPRS_VIEWPORTIMPLBACKEND_HXX
#define VELMOR_MODELPRS_VIEWPORTIMPLBACKEND_HXX

#include <velmor/ModelPrs_AntialiasingMode.hxx>
#include <velmor/ModelPrs_CameraProjectionType.hxx>
#include <velmor/ModelPrs_MouseButton.hxx>
#include <velmor/ModelPrs_MouseMode.hxx>

namespace velmor {
namespace internal {

class ModelPrs_ViewPortImpl;

/// The settings a viewport stores; the viewport changes them, everyone may
/// read them. A new viewport: selection and highlight on, left button,
/// rotation, perspective, no antialiasing.
class ModelPrs_ViewPortImplBackend {
public:
    bool SelectionEnabled() const { return mySelectionEnabled; }
    bool HighlightEnabled() const { return myHighlightEnabled; }
    ModelPrs_MouseButton ControlMouseButton() const { return myControlMouseButton; }
    ModelPrs_MouseMode CurrentMouseMode() const { return myCurrentMouseMode; }
    ModelPrs_CameraProjectionType CameraProjectionType() const { return myCameraProjectionType; }
    ModelPrs_AntialiasingMode AntialiasingMode() const { return myAntialiasingMode; }

private:
    friend class ModelPrs_ViewPortImpl;

    bool mySelectionEnabled = true;
    bool myHighlightEnabled = true;
    ModelPrs_MouseButton myControlMouseButton = ModelPrs_MB_Left;
    ModelPrs_MouseMode myCurrentMouseMode = ModelPrs_MM_Rotate;
    ModelPrs_CameraProjectionType myCameraProjectionType = ModelPrs_CPT_Perspective;
    ModelPrs_AntialiasingMode myAntialiasingMode = ModelPrs_AM_None;
};

} // namespace internal
} // namespace velmor

#endif
