#include "SceneFlattener.hxx"

#include "AppearanceColors.hxx"
#include "ModelPrs_SceneNodeImpl.hxx"
#include "RenderListBuilder.hxx"

namespace velmor::internal {

namespace {

DrawStyle StyleOf(ModelPrs_DisplayMode mode) {
    switch (mode) {
    case ModelPrs_DM_Wireframe:
        return DrawStyle::Wireframe;
    case ModelPrs_DM_ShadedWithBoundaries:
        return DrawStyle::ShadedWithEdges;
    default:
        return DrawStyle::Shaded;
    }
}

struct PendingNode {
    const ModelPrs_SceneNodeImpl* node;
    gp_Trsf placement; ///< the parent's, node to world without this node's own
    ModelPrs_DisplayMode inheritedMode;
    InheritedColors colors;
    /// An instance's own colours, waiting for the element it places: they
    /// override that element's own colours.
    InheritedColors instanceColors;
};

/// The colours below the node, as OCCT's own presentation resolves styles:
/// an element's colour overrides its parents', an instance's colour
/// overrides the element it places, and geometry keeps its own colours.
void ApplyColors(const ModelPrs_SceneNodeImpl& node, PendingNode& state) {
    if (!node.element.IsNull()) {
        if (node.element.IsInstance()) {
            state.instanceColors = InheritedColors{};
            Override(state.instanceColors, node.element.Appearance());
            return;
        }
        Override(state.colors, node.element.Appearance());
    }
    if (!node.element.IsNull() || node.geometry) {
        Override(state.colors, state.instanceColors);
        state.instanceColors = InheritedColors{};
    }
}

/// Number of node visits the walk will make (paths, not distinct nodes).
std::size_t CountVisits(const std::vector<ModelPrs_SceneNode>& roots) {
    std::size_t count = 0;
    std::vector<const ModelPrs_SceneNodeImpl*> pending;
    for (const ModelPrs_SceneNode& root : roots) {
        pending.push_back(NodeImpl(root));
    }
    while (!pending.empty()) {
        const ModelPrs_SceneNodeImpl* node = pending.back();
        pending.pop_back();
        ++count;
        for (const ModelPrs_SceneNode& child : node->children) {
            pending.push_back(NodeImpl(child));
        }
    }
    return count;
}

} // namespace

bool FlattenScene(const std::vector<ModelPrs_SceneNode>& roots,
                  const std::function<bool(std::size_t, std::size_t)>& keepGoing,
                  RenderList& list) {
    const std::size_t total = CountVisits(roots);
    std::size_t done = 0;
    RenderListBuilder builder;

    // Explicit stack (children pushed in reverse) keeps the order of a
    // recursive walk without recursion depth limits.
    std::vector<PendingNode> pending;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        pending.push_back({NodeImpl(*it), gp_Trsf(), ModelPrs_DM_Shaded, {}, {}});
    }
    while (!pending.empty()) {
        if (!keepGoing(done, total)) {
            return false;
        }
        PendingNode current = std::move(pending.back());
        pending.pop_back();
        ++done;
        const ModelPrs_SceneNodeImpl& node = *current.node;
        const gp_Trsf placement = current.placement.Multiplied(node.transformation);
        const ModelPrs_DisplayMode mode =
            node.hasDisplayMode ? node.displayMode : current.inheritedMode;
        ApplyColors(node, current);
        if (node.geometry) {
            builder.Add(node.geometry->Get(), placement, StyleOf(mode), current.colors);
        }
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
            pending.push_back(
                {NodeImpl(*it), placement, mode, current.colors, current.instanceColors});
        }
    }
    list = builder.Take();
    return true;
}

} // namespace velmor::internal
