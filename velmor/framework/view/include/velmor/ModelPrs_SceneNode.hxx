// Node of a presentation scene graph.
#ifndef VELMOR_MODELPRS_SCENENODE_HXX
#define VELMOR_MODELPRS_SCENENODE_HXX

#include <velmor/Base_PublicObject.hxx>
#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelPrs_DisplayMode.hxx>
#include <velmor/ModelPrs_Macros.hxx>

#include <gp_Trsf.hxx>

#include <cstddef>
#include <vector>

namespace velmor {
namespace internal {
class ModelPrs_SceneNodeImpl;
}

/// Handle on a scene node: optional geometry of its own (made by
/// ModelPrs_SceneNodeFactory), a transformation applied to itself and its
/// children, an optional display mode inherited by descendants that set
/// none, and child nodes. Nodes may be shared by several parents (they are
/// drawn once per path). A default-built handle is null.
class VELMOR_VIEW_EXPORT ModelPrs_SceneNode : public Base_PublicObject {
public:
    ModelPrs_SceneNode() noexcept = default;
    /// New node without geometry or children.
    explicit ModelPrs_SceneNode(Base_PublicObject::InitializedTag);
    explicit ModelPrs_SceneNode(internal::ModelPrs_SceneNodeImpl* impl) noexcept;

    /// Appends child (shared, not copied). Throws std::logic_error on a null
    /// node and std::invalid_argument for a null child or a child that
    /// contains this node (a cycle).
    void AddChildNode(const ModelPrs_SceneNode& child);
    /// Removes every occurrence of child; false when it was not a child.
    bool RemoveChildNode(const ModelPrs_SceneNode& child);
    /// Children in the order they were added (none for a null node).
    std::vector<ModelPrs_SceneNode> ChildNodes() const;
    std::size_t NumberOfChildNodes() const;

    /// Sets the display mode of this node and of descendants that set none
    /// (nothing happens on a null node).
    void SetDisplayMode(ModelPrs_DisplayMode mode);
    /// True when this node sets a display mode of its own.
    bool HasDisplayMode() const;
    /// This node's own display mode (ModelPrs_DM_Shaded when it sets none).
    ModelPrs_DisplayMode DisplayMode() const;

    /// Placement relative to the parent (identity by default; an instance
    /// node carries the instance's transformation).
    gp_Trsf Transformation() const;
    /// Throws std::logic_error on a null node.
    void SetTransformation(const gp_Trsf& transformation);

    /// The model object the node was made for (element, representation, PMI
    /// element or drawing sheet); null for plain nodes.
    ModelData_BaseObject Source() const;
    /// True when the node draws geometry of its own.
    bool HasGeometry() const;
};

} // namespace velmor

#endif
