/*
 * A public viewport handle that passes each call on to the ModelPrs_ViewPortImpl created in its
 * constructor. Camera, size, background and the attached scene all live in that impl.
 */
#include <velmor/ModelPrs_OffscreenViewPort.hxx>
#include <velmor/ModelPrs_ViewPortImpl.hxx>

namespace velmor {

// Each viewport made this way gets its own impl, and with it its own camera and size.
ModelPrs_OffscreenViewPort::ModelPrs_OffscreenViewPort()
    : Base_PublicObject(new internal::ModelPrs_ViewPortImpl()) {}

// Only stores the size. The picture takes it on the next grab.
void ModelPrs_OffscreenViewPort::Resize(std::uint32_t width, std::uint32_t height) {
    Impl()->Resize(width, height);
}

std::uint32_t ModelPrs_OffscreenViewPort::Width() const {
    return Impl()->Width();
}
std::uint32_t ModelPrs_OffscreenViewPort::Height() const {
    return Impl()->Height();
}

void ModelPrs_OffscreenViewPort::SetCameraProjectionType(ModelPrs_CameraProjectionType type) {
    Impl()->SetCameraProjectionType(type);
}

void ModelPrs_OffscreenViewPort::SetBackgroundStyle(const ModelPrs_BackgroundStyle& style) {
    Impl()->SetBackgroundStyle(style);
}

ModelPrs_BackgroundStyle ModelPrs_OffscreenViewPort::BackgroundStyle() const {
    return Impl()->BackgroundStyle();
}

void ModelPrs_OffscreenViewPort::SetCameraView(const ModelData_Point& location,
                                               const ModelData_Point& target,
                                               const ModelData_Direction& up) {
    Impl()->SetCameraView(location, target, up);
}

void ModelPrs_OffscreenViewPort::CameraView(ModelData_Point& location, ModelData_Point& target,
                                            ModelData_Direction& up) const {
    Impl()->CameraView(location, target, up);
}

// A null scene is refused with false, and the scene attached before stays attached.
bool ModelPrs_OffscreenViewPort::AttachToScene(const ModelPrs_Scene& scene) {
    return Impl()->AttachToScene(scene);
}

void ModelPrs_OffscreenViewPort::FitAll() {
    Impl()->FitAll();
}

// A failed grab gives an empty pix map, and the impl keeps the reason.
ModelData_PixMap ModelPrs_OffscreenViewPort::GrabToPixMap() const {
    return Impl()->GrabToPixMap();
}

// Every forwarding call above goes through this cast of the stored impl.
internal::ModelPrs_ViewPortImpl* ModelPrs_OffscreenViewPort::Impl() const noexcept {
    return ImplAs<internal::ModelPrs_ViewPortImpl>();
}

} // namespace velmor
