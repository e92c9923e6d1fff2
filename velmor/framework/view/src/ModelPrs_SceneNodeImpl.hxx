#pragma once

#include "LazyGeometry.hxx"

#include <velmor/Base_HandledObject.hxx>
#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>
#include <velmor/ModelPrs_DisplayMode.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>

#include <gp_Trsf.hxx>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmor::internal {

/// State of one scene node.
class ModelPrs_SceneNodeImpl : public Base_HandledObject {
public:
    ModelPrs_SceneNodeImpl() = default;
    /// Tells its children they lost a parent.
    ~ModelPrs_SceneNodeImpl() override;

    std::vector<ModelPrs_SceneNode> children;
    /// Null for the identity (most nodes: parts, representations, groups),
    /// which then takes no memory and no multiplication per frame.
    std::unique_ptr<const gp_Trsf> transformation;
    /// How many times this node is listed as a child (by any parent). A
    /// node with one parent lies on as many paths as its parent: scene
    /// walks count paths over shared nodes only.
    std::atomic<std::uint32_t> parents{0};
    bool hasDisplayMode = false;
    ModelPrs_DisplayMode displayMode = ModelPrs_DM_Shaded;
    ModelData_BaseObject source;
    /// The source when it is an instance, assembly or part (its appearance
    /// colours what lies below the node), else null.
    ModelData_SceneGraphElement element;
    /// Null for nodes that only group others.
    std::shared_ptr<LazyGeometry> geometry;

    /// True when node is this node or lies anywhere below it.
    bool Reaches(const ModelPrs_SceneNodeImpl* node) const;
};

/// The node behind a handle (null for a null handle).
inline ModelPrs_SceneNodeImpl* NodeImpl(const ModelPrs_SceneNode& node) {
    return static_cast<ModelPrs_SceneNodeImpl*>(node.Impl());
}

} // namespace velmor::internal
