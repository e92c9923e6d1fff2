/*
 * An offscreen viewport that keeps its camera, size, background, renderer and the last frame's
 * statistics. GrabToPixMap draws the attached scene's prepared list into a new pix map. The scene
 * must be updated before FitAll or a grab can show anything. The renderer is taken from the pool
 * on the first grab and given back when the viewport is destroyed. Each failure returns an empty
 * pix map and leaves its reason in myLastError.
 */
#include <velmor/ModelPrs_ViewPortImpl.hxx>

#include "CameraModel.hxx"
#include "FrameBudget.hxx"
#include "FrameRenderer.hxx"
#include "RendererPool.hxx"

#include <velmor/ModelPrs_SceneImpl.hxx>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

namespace velmor::internal {

// Kept behind a pointer, so the renderer and camera types stay out of the public header.
struct ModelPrs_ViewPortImpl::State {
    CameraModel camera;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::unique_ptr<FrameRenderer> renderer;
    ModelPrs_FrameStatistics drawn;

    // A width or height of zero gives 1.0. For example, 800 x 600 gives 1.333.
    double Aspect() const {
        return width > 0 && height > 0 ? static_cast<double>(width) / height : 1.0;
    }
};

namespace {

Vec3 ToVec(const internal::ModelData_BaseXYZ<double>& p) {
    return {p.X(), p.Y(), p.Z()};
}

} // namespace

// The size starts at 0 x 0 until Resize is called.
ModelPrs_ViewPortImpl::ModelPrs_ViewPortImpl() : myState(std::make_unique<State>()) {}

ModelPrs_ViewPortImpl::~ModelPrs_ViewPortImpl() {
    // The renderer outlives the viewport: the next one skips making a context
    // and compiling its code again.
    RendererPool::Instance().Give(std::move(myState->renderer));
}

void ModelPrs_ViewPortImpl::SetAntialiasingMode(int mode) {
    // Values below ModelPrs_AM_None are set to it, and values above ModelPrs_AM_High are set to
    // it.
    myBackend.myAntialiasingMode = static_cast<ModelPrs_AntialiasingMode>(
        std::clamp(mode, static_cast<int>(ModelPrs_AM_None), static_cast<int>(ModelPrs_AM_High)));
}

// Nothing is redrawn or reallocated until the next grab.
void ModelPrs_ViewPortImpl::Resize(std::uint32_t width, std::uint32_t height) {
    myState->width = width;
    myState->height = height;
}

std::uint32_t ModelPrs_ViewPortImpl::Width() const {
    return myState->width;
}
std::uint32_t ModelPrs_ViewPortImpl::Height() const {
    return myState->height;
}

void ModelPrs_ViewPortImpl::SetCameraProjectionType(ModelPrs_CameraProjectionType type) {
    myBackend.myCameraProjectionType = type;
    // Any type other than orthographic gives a perspective camera.
    myState->camera.SetProjection(type == ModelPrs_CPT_Orthographic ? Projection::Orthographic
                                                                    : Projection::Perspective);
}

void ModelPrs_ViewPortImpl::SetCameraView(const ModelData_Point& location,
                                          const ModelData_Point& target,
                                          const ModelData_Direction& up) {
    myState->camera.SetView(ToVec(location), ToVec(target), ToVec(up));
}

void ModelPrs_ViewPortImpl::CameraView(ModelData_Point& location, ModelData_Point& target,
                                       ModelData_Direction& up) const {
    const CameraModel& camera = myState->camera;
    // Reads the camera as it is now, including any changes made by FitAll.
    location = ModelData_Point(camera.Eye().x, camera.Eye().y, camera.Eye().z);
    target = ModelData_Point(camera.Target().x, camera.Target().y, camera.Target().z);
    up = ModelData_Direction(camera.Up().x, camera.Up().y, camera.Up().z);
}

bool ModelPrs_ViewPortImpl::AttachToScene(const ModelPrs_Scene& scene) {
    // A null scene is refused, and the scene attached before is kept.
    if (scene.IsNull()) {
        return false;
    }
    myScene = scene;
    return true;
}

// Does nothing with no scene, or before the scene has a prepared list. It uses the current aspect,
// so Resize should come first for the fit to match the picture.
void ModelPrs_ViewPortImpl::FitAll() {
    if (myScene.IsNull()) {
        return;
    }
    if (const std::shared_ptr<const RenderList> prepared = myScene.Impl()->Prepared()) {
        myState->camera.FitAll(prepared->bounds, myState->Aspect());
    }
}

const ModelPrs_FrameStatistics& ModelPrs_ViewPortImpl::LastFrameStatistics() const {
    return myState->drawn;
}

ModelData_PixMap ModelPrs_ViewPortImpl::GrabToPixMap() {
    myLastError.clear();
    // Statistics are reset first, so a failed grab reports zeros.
    myState->drawn = ModelPrs_FrameStatistics();
    // A refused scene update is reported here, before any drawing.
    if (!myScene.IsNull() && !myScene.Impl()->UpdateError().empty()) {
        myLastError = myScene.Impl()->UpdateError();
        return ModelData_PixMap();
    }
    // With no scene, or no prepared list, null is passed to the renderer and the statistics stay
    // at zero.
    const std::shared_ptr<const RenderList> prepared =
        myScene.IsNull() ? nullptr : myScene.Impl()->Prepared();
    if (prepared) {
        // A non-empty message means the triangle count is too high for this picture size, and
        // nothing is drawn.
        myLastError =
            TriangleBudgetExceeded(prepared->drawn.triangles, myState->width, myState->height);
        if (!myLastError.empty()) {
            return ModelData_PixMap();
        }
    }
    if (!myState->renderer) {
        // On failure the pool leaves its reason in myLastError, and the next grab tries again.
        myState->renderer = RendererPool::Instance().Take(myLastError);
        if (!myState->renderer) {
            return ModelData_PixMap();
        }
    }
    FrameSettings settings;
    settings.width = myState->width;
    settings.height = myState->height;
    const ModelData_Color& bg = myBackground.Color();
    settings.background = {bg.R(), bg.G(), bg.B(), bg.A()};
    settings.antialiasingMode = myBackend.AntialiasingMode();

    ModelData_PixMap picture;
    // Makes the pix map in the renderer's pixel format and size, then hands over its buffer. The
    // rows must match in bytes, or the renderer's rows would land at the wrong offsets.
    const auto intoPicture = [&picture](const PixelLayout& layout) {
        picture = ModelData_PixMap(layout.format == PixelImage::Format::Rgb ? ModelData_PF_RGB
                                                                            : ModelData_PF_RGBA,
                                   layout.width, layout.height);
        if (picture.RowBytes() != layout.rowBytes) {
            throw std::logic_error("pixel map rows differ from the renderer's rows");
        }
        return picture.ChangePixelData();
    };
    // Only bad_alloc is turned into a message. Other exceptions, such as the logic_error from
    // intoPicture, pass to the caller.
    try {
        if (!myState->renderer->Render(prepared, myState->camera, settings, intoPicture,
                                       myLastError)) {
            return ModelData_PixMap();
        }
    } catch (const std::bad_alloc&) {
        // The picture itself is the one large allocation of a grab.
        myLastError = "there is not enough memory for a picture of " +
                      std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                      " pixels";
        return ModelData_PixMap();
    }
    // Statistics are copied only after a successful draw of a prepared list.
    if (prepared) {
        myState->drawn.triangles = prepared->drawn.triangles;
        myState->drawn.lineSegments = prepared->drawn.segments;
        myState->drawn.points = prepared->drawn.points;
    }
    return picture;
}

} // namespace velmor::internal
