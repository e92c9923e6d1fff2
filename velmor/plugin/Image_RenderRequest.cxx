/*
 * Turns the writer's settings and a model into one render request. The background check comes
 * first and can end resolution early. Order matters after that: the display mode reads the
 * selector chosen here, and the camera reads the saved view chosen here.
 */
#include <Image_BackgroundColor.hxx>
#include <Image_RenderChoices.hxx>
#include <Image_RenderRequest.hxx>
#include <Image_WriterParametersImpl.hxx>

namespace velmor {
namespace internal {

namespace {

// With a null camera (PMI off or no qualifying view), the origin-to-origin default stays, so the
// viewport uses its isometric direction.
Image_CameraView CameraOf(const Image_SavedView& savedView) {
    Image_CameraView view;
    if (!savedView.camera.IsNull()) {
        view.location = savedView.camera.Location();
        view.target = savedView.camera.TargetPoint();
        view.up = savedView.camera.UpDirection();
    }
    return view;
}

} // namespace

Image_RenderRequest Image_ResolveRenderRequest(const Image_WriterParametersImpl& settings,
                                               const ModelData_Model& model) {
    Image_RenderRequest request;
    request.problem = Image_BackgroundColorProblem(settings.backgroundColor);
    // On a problem, every other field keeps its default, including an empty selector, so callers
    // check problem first.
    if (!request.problem.empty()) {
        return request;
    }
    request.size = Image_RenderedPictureSize(settings.width, settings.height);
    request.background = settings.backgroundColor;
    request.projection = settings.cameraProjectionType;
    // Chosen for this transfer only; the settings keep theirs empty.
    request.selector = settings.representationSelector ? settings.representationSelector
                                                       : ChooseRepresentationSelector(model);
    // With displayMode 100, a B-rep-only selector gives 2 and any other gives 1.
    request.displayMode = ChooseDisplayMode(settings.displayMode, *request.selector);
    if (settings.showPMI) {
        request.savedView = Image_ChooseSavedView(Image_CollectPMITables(model));
    }
    request.camera = CameraOf(request.savedView);
    return request;
}

} // namespace internal
} // namespace velmor
