// The two steps after a render request is resolved: the model's scene graph,
// and the picture of it.
#ifndef VELMOR_IMAGE_RENDERSCENE_HXX
#define VELMOR_IMAGE_RENDERSCENE_HXX

#include <Image_RenderRequest.hxx>

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_PixMap.hxx>
#include <velmor/ModelPrs_FrameStatistics.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>

#include <string>

namespace velmor {
namespace internal {

/// The scene graph of model (Image_ModelSceneNodeFactory with the request's
/// selector), the request's saved view's elements below its root, and the
/// request's display mode on the root.
ModelPrs_SceneNode Image_BuildScene(const Image_RenderRequest& request,
                                    const ModelData_Model& model);

/// A picture of something, or why there is none.
struct Image_RenderResult {
    /// Null when the viewport gave no picture, or one of nothing but the
    /// background.
    ModelData_PixMap picture;
    /// What the picture shows (all zero when it is null).
    ModelPrs_FrameStatistics drawn;
    /// Why picture is null (may be empty when the viewport gave no reason).
    std::string reason;
};

/// Draws root offscreen with the request's size, background, projection
/// and camera, antialiased, framed by FitAll. A grab that drew nothing (no
/// visible triangle, line or point) gives no picture and the reason
/// "nothing to draw (...)": a picture of the background alone is not a
/// picture of the model.
Image_RenderResult Image_RenderScene(const Image_RenderRequest& request,
                                     const ModelPrs_SceneNode& root);

} // namespace internal
} // namespace velmor

#endif
