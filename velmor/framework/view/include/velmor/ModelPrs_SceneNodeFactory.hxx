// Makes scene nodes for model objects.
#ifndef VELMOR_MODELPRS_SCENENODEFACTORY_HXX
#define VELMOR_MODELPRS_SCENENODEFACTORY_HXX

#include <velmor/Base_PublicObject.hxx>
#include <velmor/ModelPrs_Macros.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>
#include <velmor/ModelPrs_SceneNodeFactoryParameters.hxx>

namespace velmor {

class ModelData_PMIGraphicalElement;
class ModelData_Representation;
class ModelData_SceneGraphElement;

namespace internal {
class ModelPrs_SceneNodeFactoryImpl;
}

/// Handle on a node factory. Default-built factories are real (not null)
/// and use default parameters. See internal::ModelPrs_SceneNodeFactoryImpl
/// for what each node holds.
class VELMOR_VIEW_EXPORT ModelPrs_SceneNodeFactory : public Base_PublicObject {
public:
    ModelPrs_SceneNodeFactory();
    explicit ModelPrs_SceneNodeFactory(const ModelPrs_SceneNodeFactoryParameters& parameters);

    /// Node of an instance (carrying its transformation), assembly or part
    /// (no geometry: children carry it). Throws std::invalid_argument for null.
    ModelPrs_SceneNode CreateNode(const ModelData_SceneGraphElement& element) const;
    /// Node drawing a B-rep (triangulated on the scene's next update) or poly
    /// representation. Throws std::invalid_argument for null.
    ModelPrs_SceneNode CreateNode(const ModelData_Representation& representation) const;
    /// Node drawing a PMI element's polylines. Throws std::invalid_argument for null.
    ModelPrs_SceneNode CreateNode(const ModelData_PMIGraphicalElement& element) const;

    /// The implementation (also reachable for sheet graphs).
    internal::ModelPrs_SceneNodeFactoryImpl* Impl() const noexcept;
};

} // namespace velmor

#endif
