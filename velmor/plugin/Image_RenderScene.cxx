#include <Image_ModelSceneNodeFactory.hxx>
#include <Image_RenderScene.hxx>

#include <velmor/Base_Memory.hxx>
#include <velmor/Base_ProgressStatus.hxx>
#include <velmor/ModelPrs_AntialiasingMode.hxx>
#include <velmor/ModelPrs_BackgroundStyle.hxx>
#include <velmor/ModelPrs_CameraProjectionType.hxx>
#include <velmor/ModelPrs_DisplayMode.hxx>
#include <velmor/ModelPrs_OffscreenViewPort.hxx>
#include <velmor/ModelPrs_Scene.hxx>
#include <velmor/ModelPrs_SceneImpl.hxx>
#include <velmor/ModelPrs_ViewPortImpl.hxx>

namespace velmor {
namespace internal {

namespace {

// The framework's finest antialiasing (four samples per pixel).
constexpr int theAntialiasingMode = ModelPrs_AM_High;

/// Whether node or a node below it draws geometry of its own.
bool HasGeometryBelow(const ModelPrs_SceneNode& node) {
    if (node.HasGeometry()) {
        return true;
    }
    for (const ModelPrs_SceneNode& child : node.ChildNodes()) {
        if (HasGeometryBelow(child)) {
            return true;
        }
    }
    return false;
}

/// Why a scene drew nothing, in the words of what it holds.
std::string NothingDrawnReason(const ModelPrs_SceneNode& root) {
    std::string why;
    if (root.NumberOfChildNodes() == 0) {
        why = "the model is empty";
    } else if (!HasGeometryBelow(root)) {
        why = "no part has a representation to draw";
    } else {
        why = "its geometry has no visible triangle, line or point";
    }
    return "nothing to draw (" + why + ")";
}

} // namespace

ModelPrs_SceneNode Image_BuildScene(const Image_RenderRequest& request,
                                    const ModelData_Model& model) {
    Image_ModelSceneNodeFactory factory;
    // The request has chosen the saved view already: the factory builds the
    // model's nodes only, and the view's elements join the root below, where
    // the factory would have put them.
    factory.showPMI = false;
    factory.representationSelector = request.selector;
    ModelPrs_SceneNode root = factory.CreateGraph(model);
    for (const ModelData_PMIGraphicalElement& element : request.savedView.elements) {
        root.AddChildNode(factory.nodeFactory.CreateNode(element));
    }
    root.SetDisplayMode(static_cast<ModelPrs_DisplayMode>(request.displayMode));
    return root;
}

Image_RenderResult Image_RenderScene(const Image_RenderRequest& request,
                                     const ModelPrs_SceneNode& root) {
    // The scene takes the implementation over and frees it with its last handle.
    ModelPrs_Scene scene(Base_NewOnFrameworkHeap<ModelPrs_SceneImpl>());
    scene.AddRoot(root);

    ModelPrs_OffscreenViewPort viewPort;
    viewPort.Resize(request.size.width, request.size.height);
    viewPort.SetCameraProjectionType(
        static_cast<ModelPrs_CameraProjectionType>(request.projection));
    {
        const ModelPrs_BackgroundStyle style(request.background);
        viewPort.SetBackgroundStyle(style);
    }
    viewPort.SetCameraView(request.camera.location, request.camera.target, request.camera.up);
    viewPort.AttachToScene(scene);
    {
        Base_ProgressStatus status;
        scene.Update(status);
    }
    scene.Wait();
    viewPort.Impl()->SetAntialiasingMode(theAntialiasingMode);
    viewPort.FitAll();

    Image_RenderResult result;
    const ModelData_PixMap grabbed = viewPort.GrabToPixMap();
    if (grabbed.IsNull()) {
        result.reason = viewPort.Impl()->LastError();
        return result;
    }
    if (viewPort.Impl()->LastFrameStatistics().IsEmpty()) {
        result.reason = NothingDrawnReason(root);
        return result;
    }
    result.picture = grabbed;
    result.drawn = viewPort.Impl()->LastFrameStatistics();
    return result;
}

} // namespace internal
} // namespace velmor
