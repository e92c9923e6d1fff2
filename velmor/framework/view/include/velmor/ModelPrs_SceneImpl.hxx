// Implementation of ModelPrs_Scene.
#ifndef VELMOR_MODELPRS_SCENEIMPL_HXX
#define VELMOR_MODELPRS_SCENEIMPL_HXX

#include <velmor/Base_HandledObject.hxx>
#include <velmor/ModelPrs_Macros.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>

#include <memory>
#include <string>
#include <vector>

namespace velmor {

class Base_ProgressStatus;

namespace internal {

struct RenderList;

/// Roots and the frame data prepared from them. Allocate with velmor_malloc
/// and placement new (or plain new: the class allocates on the framework
/// heap) and hand to ModelPrs_Scene, which frees it.
class VELMOR_VIEW_EXPORT ModelPrs_SceneImpl : public Base_HandledObject {
public:
    ModelPrs_SceneImpl();
    ~ModelPrs_SceneImpl() override;

    void AddRoot(const ModelPrs_SceneNode& node);
    bool RemoveRoot(const ModelPrs_SceneNode& node);
    const std::vector<ModelPrs_SceneNode>& Roots() const { return myRoots; }

    /// Prepares the frame data of the roots: geometry made, colours and
    /// placements resolved. False when the status was canceled (nothing
    /// changes) or when the scene is too large to draw (nothing is
    /// prepared, and UpdateError says why; viewports then draw no picture
    /// and give that reason).
    bool Update(Base_ProgressStatus& status);
    void Wait() const {}

    /// What the last successful Update prepared (null before the first).
    std::shared_ptr<const RenderList> Prepared() const { return myPrepared; }
    /// Why the last Update prepared nothing (empty when it did, or was canceled).
    const std::string& UpdateError() const { return myUpdateError; }

private:
    std::vector<ModelPrs_SceneNode> myRoots;
    std::shared_ptr<const RenderList> myPrepared;
    std::string myUpdateError;
};

} // namespace internal
} // namespace velmor

#endif
