// Transfer: choose representations and display mode, build the scene graph,
// render it offscreen and keep the picture.
#include <Image_ErrorLog.hxx>
#include <Image_ModelSceneNodeFactory.hxx>
#include <Image_RenderChoices.hxx>
#include <Image_WriterParametersImpl.hxx>
#include <Image_Writer_Private.hxx>

#include <velmor/Base_AnalyticsCollector.hxx>
#include <velmor/Base_Memory.hxx>
#include <velmor/Base_ProgressStatus.hxx>
#include <velmor/ModelData_RepresentationMask.hxx>
#include <velmor/ModelPrs_BackgroundStyle.hxx>
#include <velmor/ModelPrs_OffscreenViewPort.hxx>
#include <velmor/ModelPrs_Scene.hxx>
#include <velmor/ModelPrs_SceneImpl.hxx>
#include <velmor/ModelPrs_ViewPortImpl.hxx>

#include <memory>
#include <string>

namespace velmor {
namespace internal {

namespace {

constexpr std::uint32_t theDefaultSize = 1024;
constexpr int theAntialiasingMode = 3;

} // namespace

Image_Writer_Private::Image_Writer_Private() {
    myIsBuilt = true;
}

Image_Writer_Private::~Image_Writer_Private() = default;

float Image_Writer_Private::NumericHint() const {
    return 10.0f;
}

Base_Writer_Private::MaskList Image_Writer_Private::RepresentationMasks() const {
    return MaskList{static_cast<std::uint32_t>(ModelData_RM_Any)};
}

namespace {

/// RenderToPixMap: the scene of root drawn offscreen with the settings'
/// size, background, projection and camera; the grab replaces picture (a
/// null grab makes it null). Why the grab gave nothing goes to reason.
void RenderToPixMap(const Image_WriterParameters& parameters, const ModelPrs_SceneNode& root,
                    std::int32_t projectionType, const Image_CameraView& camera,
                    ModelData_PixMap& picture, std::string& reason) {
    // Keeps the settings alive even if the writer's parameters are replaced.
    const Image_WriterParameters settingsShare = parameters;
    const Image_WriterParametersImpl& settings = *settingsShare.ImageImpl();

    std::uint32_t width = static_cast<std::uint32_t>(settings.width);
    std::uint32_t height = static_cast<std::uint32_t>(settings.height);
    if (width == 0 || height == 0) {
        width = theDefaultSize;
        height = theDefaultSize;
    }
    const ModelData_Color background = settings.backgroundColor;

    // The scene takes the implementation over and frees it with its last handle.
    ModelPrs_Scene scene(Base_NewOnFrameworkHeap<ModelPrs_SceneImpl>());
    scene.AddRoot(root);

    ModelPrs_OffscreenViewPort viewPort;
    viewPort.Resize(width, height);
    viewPort.SetCameraProjectionType(static_cast<ModelPrs_CameraProjectionType>(projectionType));
    {
        const ModelPrs_BackgroundStyle style(background);
        viewPort.SetBackgroundStyle(style);
    }
    viewPort.SetCameraView(camera.location, camera.target, camera.up);
    viewPort.AttachToScene(scene);
    {
        Base_ProgressStatus status;
        scene.Update(status);
    }
    scene.Wait();
    viewPort.Impl()->SetAntialiasingMode(theAntialiasingMode);
    viewPort.FitAll();

    const ModelData_PixMap grabbed = viewPort.GrabToPixMap();
    if (!grabbed.IsSame(picture)) {
        picture = grabbed;
    }
    if (picture.IsNull()) {
        reason = viewPort.Impl()->LastError();
    }
}

/// BuildAndRender: representations, display mode and camera chosen for the
/// model, its scene graph built and rendered into picture.
void BuildAndRender(const Image_WriterParameters& parameters, const ModelData_Model& model,
                    ModelData_PixMap& picture, std::string& reason) {
    const Image_WriterParameters settingsShare = parameters;
    const Image_WriterParametersImpl& settings = *settingsShare.ImageImpl();

    std::shared_ptr<ModelData_RepresentationSelector> selector = settings.representationSelector;
    if (!selector) {
        // Chosen for this transfer only; the parameters keep theirs empty.
        selector = ChooseRepresentationSelector(model);
    }
    const std::int32_t displayMode = ChooseDisplayMode(settings.displayMode, *selector);
    const std::int32_t projectionType = settings.cameraProjectionType;

    Image_ModelSceneNodeFactory factory;
    factory.showPMI = settings.showPMI;
    factory.representationSelector = selector;

    ModelPrs_SceneNode root = factory.CreateGraph(model);
    root.SetDisplayMode(static_cast<ModelPrs_DisplayMode>(displayMode));

    RenderToPixMap(parameters, root, projectionType, ChooseCameraView(factory), picture, reason);
}

} // namespace

bool Image_Writer_Private::Transfer(const ModelData_Model& model,
                                    const ModelData_SceneGraphElementFilter&) {
    Base_AnalyticsCollector& collector = Base_AnalyticsCollector::GlobalInstance();
    eventToken = collector.StartEvent("image_export");
    Base_AnalyticsCollector::Sentry sentry(eventToken);
    std::string reason;
    BuildAndRender(parameters, model, pixMap, reason);
    const bool result = !pixMap.IsNull();
    if (result) {
        sentry.Disable();
    } else {
        Image_LogCannotRender(model.Name(), reason.empty() ? "no picture was produced" : reason,
                              Base_LoggerLocationInfo(__FILE__, __func__, __LINE__));
    }
    return result;
}

} // namespace internal
} // namespace velmor
