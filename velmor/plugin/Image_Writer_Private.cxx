// Transfer: resolve what to render, build the scene graph, render it
// offscreen and keep the picture.
#include <Image_ErrorLog.hxx>
#include <Image_RenderRequest.hxx>
#include <Image_RenderScene.hxx>
#include <Image_WriterParametersImpl.hxx>
#include <Image_Writer_Private.hxx>

#include <velmor/Base_AnalyticsCollector.hxx>
#include <velmor/ModelData_RepresentationMask.hxx>

namespace velmor {
namespace internal {

namespace {

// The framework's writer base asks every writer these two questions; the
// answers are fixed by this writer's interface with the framework, not
// tuning. What the framework does with them is its own business.
constexpr float theNumericHint = 10.0f;
// Every representation (B-rep and the three poly ones, 0x71): the writer
// picks per model which one to draw.
constexpr std::uint32_t theRepresentationMask = ModelData_RM_Any;

} // namespace

Image_Writer_Private::Image_Writer_Private() {
    myIsBuilt = true;
}

Image_Writer_Private::~Image_Writer_Private() = default;

float Image_Writer_Private::NumericHint() const {
    return theNumericHint;
}

Base_Writer_Private::MaskList Image_Writer_Private::RepresentationMasks() const {
    return MaskList{theRepresentationMask};
}

bool Image_Writer_Private::Transfer(const ModelData_Model& model,
                                    const ModelData_SceneGraphElementFilter&) {
    Base_AnalyticsCollector& collector = Base_AnalyticsCollector::GlobalInstance();
    eventToken = collector.StartEvent("image_export");
    Base_AnalyticsCollector::Sentry sentry(eventToken);

    // Read once, from a share that stays alive even if the writer's
    // parameters are replaced meanwhile; changes apply to the next transfer.
    const Image_WriterParameters settings = parameters;
    const Image_RenderRequest request = Image_ResolveRenderRequest(*settings.ImageImpl(), model);
    Image_RenderResult rendered;
    if (request.problem.empty()) {
        const ModelPrs_SceneNode root = Image_BuildScene(request, model);
        rendered = Image_RenderScene(request, root);
    } else {
        rendered.reason = request.problem;
    }

    if (!rendered.picture.IsSame(pixMap)) {
        pixMap = rendered.picture;
    }
    myLastFrame = rendered.drawn;
    myShowsSavedView = !pixMap.IsNull() && request.savedView.HasElements();
    if (pixMap.IsNull()) {
        Image_LogCannotRender(model.Name(),
                              rendered.reason.empty() ? "no picture was produced" : rendered.reason,
                              Base_LoggerLocationInfo(__FILE__, __func__, __LINE__));
        return false;
    }
    sentry.Disable();
    return true;
}

} // namespace internal
} // namespace velmor
