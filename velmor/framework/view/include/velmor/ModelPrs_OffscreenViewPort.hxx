// Renders a scene into memory.
#ifndef VELMOR_MODELPRS_OFFSCREENVIEWPORT_HXX
#define VELMOR_MODELPRS_OFFSCREENVIEWPORT_HXX

#include <velmor/Base_PublicObject.hxx>
#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_PixMap.hxx>
#include <velmor/ModelData_Point.hxx>
#include <velmor/ModelPrs_BackgroundStyle.hxx>
#include <velmor/ModelPrs_CameraProjectionType.hxx>
#include <velmor/ModelPrs_Macros.hxx>

#include <cstdint>

namespace velmor {

class ModelPrs_Scene;

namespace internal {
class ModelPrs_ViewPortImpl;
}

/// Handle on a viewport that draws without a window (headless GL). A new
/// viewport is 0 x 0 pixels, perspective, black, looking from the origin
/// along (-1, -1, -1) with +Z up, without antialiasing.
///
/// Camera: SetCameraView places it; when location and target coincide it
/// looks along the isometric direction (-1, -1, -1) from there. FitAll keeps
/// the direction and up and moves the camera so the scene's prepared
/// geometry fills the view with a 5% margin.
///
/// Typical use: AttachToScene, Update the scene, Resize, set projection,
/// background and camera, FitAll, GrabToPixMap.
class VELMOR_VIEW_EXPORT ModelPrs_OffscreenViewPort : public Base_PublicObject {
public:
    /// New viewport.
    ModelPrs_OffscreenViewPort();

    /// Picture size in pixels.
    void Resize(std::uint32_t width, std::uint32_t height);
    std::uint32_t Width() const;
    std::uint32_t Height() const;

    void SetCameraProjectionType(ModelPrs_CameraProjectionType type);
    void SetBackgroundStyle(const ModelPrs_BackgroundStyle& style);
    ModelPrs_BackgroundStyle BackgroundStyle() const;

    void SetCameraView(const ModelData_Point& location, const ModelData_Point& target,
                       const ModelData_Direction& up);
    /// The current camera (after FitAll: where it moved to).
    void CameraView(ModelData_Point& location, ModelData_Point& target,
                    ModelData_Direction& up) const;

    /// Draws scene from now on; false for a null scene (nothing attached then).
    bool AttachToScene(const ModelPrs_Scene& scene);
    /// Frames the attached scene's prepared geometry; no scene or nothing
    /// prepared leaves the camera as it is.
    void FitAll();

    /// Draws the attached scene (or only the background) and returns the
    /// picture: RGB when the background is opaque, RGBA otherwise, rows from
    /// the top with 4-byte aligned rows (see ModelData_PixMap). A null map
    /// when the size is 0 or beyond the GL's limit, or GL is unavailable;
    /// internal::ModelPrs_ViewPortImpl::LastError tells why.
    ModelData_PixMap GrabToPixMap() const;

    /// The implementation, with antialiasing and interaction settings.
    internal::ModelPrs_ViewPortImpl* Impl() const noexcept;
};

} // namespace velmor

#endif
