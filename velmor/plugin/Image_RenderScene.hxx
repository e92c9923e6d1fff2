// The two steps after a render request is resolved: the model's scene graph,
// and the picture of it.
#ifndef VELMOR_IMAGE_RENDERSCENE_HXX
#define VELMOR_IMAGE_RENDERSCENE_HXX

#include <Image_RenderRequest.hxx>

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_PixMap.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>

#include <string>

namespace velmor {
namespace internal {

/// The scene graph of model (Image_ModelSceneNodeFactory with the request's
/// selector), the request's saved view's elements below its root, and the
/// request's display mode on the root.
ModelPrs_SceneNode Image_BuildScene(const Image_RenderRequest& request,
                                    const ModelData_Model& model);

/// A picture, or why there is none.
struct Image_RenderResult {
    /// Null when the viewport gave no picture.
    ModelData_PixMap picture;
    /// Why picture is null (the viewport's reason; may be empty).
    std::string reason;
};

/// Draws root offscreen with the request's size, background, projection
/// and camera, antialiased, framed by FitAll.
Image_RenderResult Image_RenderScene(const Image_RenderRequest& request,
                                     const ModelPrs_SceneNode& root);

} // namespace internal
} // namespace velmor

#endif
