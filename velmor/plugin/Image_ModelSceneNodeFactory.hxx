// Builds the presentation scene graph of a model for the image writer.
#ifndef VELMOR_IMAGE_MODELSCENENODEFACTORY_HXX
#define VELMOR_IMAGE_MODELSCENENODEFACTORY_HXX

#include <Image_Macros.hxx>

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_PMICamera.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>
#include <velmor/ModelPrs_SceneNodeFactory.hxx>

#include <memory>

namespace velmor {
namespace internal {

/// One node per instance, assembly and part the traversal visits (nested as
/// visited, below one root), one node per representation the selector
/// accepts below its part, and, with PMI on and exactly one PMI table in
/// the model, the graphical elements of its first saved view that has any,
/// attached to the root.
///
/// A factory serves one graph: set showPMI and representationSelector, call
/// CreateGraph once, then read pmiCamera. (The image writer chooses its
/// saved view before it builds the scene, see Image_RenderRequest, and
/// builds with showPMI off.)
class VELMOR_IMAGE_EXPORT Image_ModelSceneNodeFactory {
public:
    /// Null camera, empty selector, default node factory; showPMI false.
    Image_ModelSceneNodeFactory();

    /// The root of a new graph of model. pmiCamera receives the camera of
    /// the saved view whose elements became nodes, or stays as it was.
    /// Exceptions of the framework pass through; no partial graph is kept.
    ModelPrs_SceneNode CreateGraph(const ModelData_Model& model);

    /// Build PMI nodes and look for a PMI camera.
    bool showPMI = false;
    /// Output: camera of the saved view that was turned into nodes.
    ModelData_PMICamera pmiCamera;
    /// Which representations of each part get nodes (empty selects nothing).
    std::shared_ptr<ModelData_RepresentationSelector> representationSelector;
    /// Makes every node of the graph.
    ModelPrs_SceneNodeFactory nodeFactory;
};

} // namespace internal
} // namespace velmor

#endif
