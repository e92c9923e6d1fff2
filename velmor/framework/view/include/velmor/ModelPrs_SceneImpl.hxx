// Implementation of ModelPrs_Scene.
#ifndef VELMOR_MODELPRS_SCENEIMPL_HXX
#define VELMOR_MODELPRS_SCENEIMPL_HXX

#include <velmor/Base_HandledObject.hxx>
#include <velmor/ModelPrs_Macros.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>

#include <memory>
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

    bool Update(Base_ProgressStatus& status);
    void Wait() const {}

    /// What the last successful Update prepared (null before the first).
    std::shared_ptr<const RenderList> Prepared() const { return myPrepared; }

private:
    std::vector<ModelPrs_SceneNode> myRoots;
    std::shared_ptr<const RenderList> myPrepared;
};

} // namespace internal
} // namespace velmor

#endif
