// Implementation of ModelPrs_OffscreenViewPort.
#ifndef VELMOR_MODELPRS_VIEWPORTIMPL_HXX
#define VELMOR_MODELPRS_VIEWPORTIMPL_HXX

#include <velmor/Base_HandledObject.hxx>
#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_PixMap.hxx>
#include <velmor/ModelData_Point.hxx>
#include <velmor/ModelPrs_BackgroundStyle.hxx>
#include <velmor/ModelPrs_FrameStatistics.hxx>
#include <velmor/ModelPrs_Macros.hxx>
#include <velmor/ModelPrs_Scene.hxx>
#include <velmor/ModelPrs_ViewPortImplBackend.hxx>

#include <cstdint>
#include <memory>
#include <string>

namespace velmor {
namespace internal {

/// Viewport state and renderer. The GL context is made on the first grab and
/// lives as long as the viewport; each grab makes it current on the
/// calling thread.
class VELMOR_VIEW_EXPORT ModelPrs_ViewPortImpl : public Base_HandledObject {
public:
    ModelPrs_ViewPortImpl();
    ~ModelPrs_ViewPortImpl() override;

    const ModelPrs_ViewPortImplBackend& Backend() const { return myBackend; }

    /// 0 none, 1 two samples, 2 and 3 four samples per pixel (see
    /// ModelPrs_AntialiasingMode); values below 0 count as 0, above 3 as 3.
    void SetAntialiasingMode(int mode);
    void SetSelectionEnabled(bool enabled) { myBackend.mySelectionEnabled = enabled; }
    void SetHighlightEnabled(bool enabled) { myBackend.myHighlightEnabled = enabled; }
    void SetControlMouseButton(ModelPrs_MouseButton button) {
        myBackend.myControlMouseButton = button;
    }
    void SetMouseMode(ModelPrs_MouseMode mode) { myBackend.myCurrentMouseMode = mode; }

    void Resize(std::uint32_t width, std::uint32_t height);
    std::uint32_t Width() const;
    std::uint32_t Height() const;
    void SetCameraProjectionType(ModelPrs_CameraProjectionType type);
    void SetBackgroundStyle(const ModelPrs_BackgroundStyle& style) { myBackground = style; }
    const ModelPrs_BackgroundStyle& BackgroundStyle() const { return myBackground; }
    void SetCameraView(const ModelData_Point& location, const ModelData_Point& target,
                       const ModelData_Direction& up);
    void CameraView(ModelData_Point& location, ModelData_Point& target,
                    ModelData_Direction& up) const;
    bool AttachToScene(const ModelPrs_Scene& scene);
    void FitAll();
    ModelData_PixMap GrabToPixMap();

    /// Why the last grab gave a null map (empty after a good one): the
    /// view size is empty, the memory runs short, the GL fails, or the
    /// attached scene is too large to draw ("the model is too large to
    /// draw: ..."; see the view library's README).
    const std::string& LastError() const { return myLastError; }

    /// What the last grab drew (all zero before the first grab and after
    /// one that gave a null map). A grab of a scene with nothing to draw
    /// gives a picture of the background alone, and IsEmpty() here.
    const ModelPrs_FrameStatistics& LastFrameStatistics() const;

private:
    struct State;

    ModelPrs_ViewPortImplBackend myBackend;
    ModelPrs_BackgroundStyle myBackground;
    ModelPrs_Scene myScene;
    std::string myLastError;
    std::unique_ptr<State> myState;
};

} // namespace internal
} // namespace velmor

#endif
