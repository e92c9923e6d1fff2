// Implementation of ModelPrs_SceneNodeFactory.
#ifndef VELMOR_MODELPRS_SCENENODEFACTORYIMPL_HXX
#define VELMOR_MODELPRS_SCENENODEFACTORYIMPL_HXX

#include <velmor/Base_HandledObject.hxx>
#include <velmor/ModelPrs_Macros.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>
#include <velmor/ModelPrs_SceneNodeFactoryParameters.hxx>

#include <memory>

namespace velmor {

class ModelData_DrawingSheet;
class ModelData_PMIGraphicalElement;
class ModelData_Representation;
class ModelData_SceneGraphElement;

namespace internal {

class SharedGeometries;

/// Makes scene nodes for model objects.
///
/// - Element nodes have no geometry; an instance's node carries the
///   instance's transformation, so placements apply to what lies below.
/// - B-rep nodes are triangulated with the mesher parameters (relative
///   deflection, parallel when asked) on the first scene update that sees
///   them; they draw the faces lit with smooth normals and the edges.
/// - Poly nodes draw every triangle set (its normals and colour if any;
///   flat shading without normals).
/// - PMI nodes draw the element's polylines in its colour.
/// - A sheet graph lies in the plane z = 0 with the sheet's lower-left
///   corner at the origin (millimetres): a node with the white paper and
///   its border, and one child with the sheet's curves.
/// Nodes read their source object when the scene is updated, so later
/// changes to it show at the next update. Nodes of one representation
/// share its geometry: it is made once, on the first update that sees any.
class VELMOR_VIEW_EXPORT ModelPrs_SceneNodeFactoryImpl : public Base_HandledObject {
public:
    explicit ModelPrs_SceneNodeFactoryImpl(const ModelPrs_SceneNodeFactoryParameters& parameters);

    const ModelPrs_SceneNodeFactoryParameters& Parameters() const { return myParameters; }

    ModelPrs_SceneNode CreateNode(const ModelData_SceneGraphElement& element) const;
    ModelPrs_SceneNode CreateNode(const ModelData_Representation& representation) const;
    ModelPrs_SceneNode CreateNode(const ModelData_PMIGraphicalElement& element) const;
    /// The subgraph of a drawing sheet. Throws std::invalid_argument for null.
    ModelPrs_SceneNode CreateGraph(const ModelData_DrawingSheet& sheet) const;

private:
    ModelPrs_SceneNodeFactoryParameters myParameters;
    std::shared_ptr<SharedGeometries> myGeometries;
};

} // namespace internal
} // namespace velmor

#endif
