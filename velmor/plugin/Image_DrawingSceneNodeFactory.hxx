// Builds the presentation scene graph of a model's 2D drawing.
#ifndef VELMOR_IMAGE_DRAWINGSCENENODEFACTORY_HXX
#define VELMOR_IMAGE_DRAWINGSCENENODEFACTORY_HXX

#include <Image_Macros.hxx>

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>
#include <velmor/ModelPrs_SceneNodeFactory.hxx>

namespace velmor {
namespace internal {

/// One subgraph per drawing sheet below a new root.
class VELMOR_IMAGE_EXPORT Image_DrawingSceneNodeFactory {
public:
    /// Default node factory.
    Image_DrawingSceneNodeFactory();

    /// A new root whose children are the graphs of the selected sheets, in
    /// sheet order: every sheet for a negative sheetIndex, otherwise only
    /// the sheet at that zero-based position (none when it is past the
    /// last). A model without a drawing gives a root without children.
    ModelPrs_SceneNode CreateGraph(const ModelData_Model& model, int sheetIndex);

private:
    ModelPrs_SceneNodeFactory myNodeFactory;
};

} // namespace internal
} // namespace velmor

#endif
