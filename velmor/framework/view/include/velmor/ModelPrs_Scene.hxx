// A presentation scene: root nodes prepared for drawing.
#ifndef VELMOR_MODELPRS_SCENE_HXX
#define VELMOR_MODELPRS_SCENE_HXX

#include <velmor/Base_PublicObject.hxx>
#include <velmor/ModelPrs_Macros.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>

#include <vector>

namespace velmor {

class Base_ProgressStatus;

namespace internal {
class ModelPrs_SceneImpl;
}

/// Handle on a scene. Viewports draw what the last Update prepared;
/// changes to the nodes show after the next Update. A default-built handle
/// is null.
class VELMOR_VIEW_EXPORT ModelPrs_Scene : public Base_PublicObject {
public:
    ModelPrs_Scene() noexcept = default;
    /// New empty scene.
    explicit ModelPrs_Scene(Base_PublicObject::InitializedTag);
    /// Scene on impl, which it owns from now on: impl must come from
    /// velmor_malloc (plus placement new) or operator new of the class, and
    /// is freed with the last handle. Throws std::invalid_argument for null.
    explicit ModelPrs_Scene(internal::ModelPrs_SceneImpl* impl);

    /// Adds a root node (a node already among the roots is not added twice).
    /// Throws std::logic_error on a null scene, std::invalid_argument for a null node.
    void AddRoot(const ModelPrs_SceneNode& node);
    /// Removes a root; false when it was none.
    bool RemoveRoot(const ModelPrs_SceneNode& node);
    /// Roots in the order they were added.
    std::vector<ModelPrs_SceneNode> Roots() const;

    /// Triangulates what still needs it and prepares the graph for drawing,
    /// reporting progress to status. False when status asked to cancel (the
    /// scene then keeps what it had prepared before). Exceptions of the
    /// mesher or of invalid geometry pass through; the earlier state stays.
    bool Update(Base_ProgressStatus& status);
    /// Returns when the last Update is complete (updates run on the caller's
    /// thread, so this returns at once).
    void Wait() const;

    internal::ModelPrs_SceneImpl* Impl() const noexcept;
};

} // namespace velmor

#endif
