/*
 * A scene keeps a list of root nodes, and Update flattens the graph reachable from them into a
 * RenderList that viewports draw. The public ModelPrs_Scene checks for a null handle and passes
 * calls on to ModelPrs_SceneImpl. A viewport sees nothing new until Update succeeds, because the
 * prepared list is replaced only then. A refused update clears the list and keeps the reason for
 * the viewport to report.
 */
#include <velmor/ModelPrs_Scene.hxx>
#include <velmor/ModelPrs_SceneImpl.hxx>

#include "RenderGeometry.hxx"
#include "SceneFlattener.hxx"
#include "SystemMemory.hxx"

#include <velmor/Base_ProgressStatus.hxx>

#include <algorithm>
#include <stdexcept>

namespace velmor {

namespace internal {

ModelPrs_SceneImpl::ModelPrs_SceneImpl() = default;
ModelPrs_SceneImpl::~ModelPrs_SceneImpl() = default;

// IsSame compares identity, so adding a node already present does nothing and each root appears
// once.
void ModelPrs_SceneImpl::AddRoot(const ModelPrs_SceneNode& node) {
    if (node.IsNull()) {
        throw std::invalid_argument("AddRoot: the node is null");
    }
    const bool present = std::any_of(myRoots.begin(), myRoots.end(),
                                     [&](const ModelPrs_SceneNode& r) { return r.IsSame(node); });
    if (!present) {
        myRoots.push_back(node);
    }
}

// Only one entry can match, since AddRoot refuses duplicates.
bool ModelPrs_SceneImpl::RemoveRoot(const ModelPrs_SceneNode& node) {
    const auto it = std::find_if(myRoots.begin(), myRoots.end(),
                                 [&](const ModelPrs_SceneNode& r) { return r.IsSame(node); });
    if (it == myRoots.end()) {
        return false;
    }
    myRoots.erase(it);
    return true;
}

// The graph is flattened into a new list that is published only on Done, so a viewport still
// drawing the previous list keeps it. Stopped, after a cancel, leaves the previous list and error
// untouched. Refused drops the list and records the reason.
bool ModelPrs_SceneImpl::Update(Base_ProgressStatus& status) {
    auto list = std::make_shared<RenderList>();
    const auto keepGoing = [&status](std::size_t done, std::size_t total) {
        if (status.WasCanceled()) {
            return false;
        }
        // A total of zero reports 0, which avoids dividing by zero. For example, 3 done of 12
        // reports 25.
        status.SetValue(total == 0 ? 0.0f : 100.0f * static_cast<float>(done) / total);
        return true;
    };
    FlattenLimits limits;
    // The memory limit is read again on each update, from what the system has free at that time.
    limits.memoryBytes = AvailableMemoryBytes();
    std::string reason;
    switch (FlattenScene(myRoots, keepGoing, limits, *list, reason)) {
    case FlattenResult::Stopped:
        return false;
    case FlattenResult::Refused:
        myPrepared.reset();
        myUpdateError = reason;
        return false;
    case FlattenResult::Done:
        break;
    }
    myPrepared = std::move(list);
    myUpdateError.clear();
    status.SetValue(100.0f);
    return true;
}

} // namespace internal

namespace {

// Guards the constructor that adopts an existing impl.
internal::ModelPrs_SceneImpl* RequireImpl(internal::ModelPrs_SceneImpl* impl) {
    if (impl == nullptr) {
        throw std::invalid_argument("ModelPrs_Scene: the implementation is null");
    }
    return impl;
}

} // namespace

ModelPrs_Scene::ModelPrs_Scene(Base_PublicObject::InitializedTag)
    : Base_PublicObject(new internal::ModelPrs_SceneImpl()) {}

ModelPrs_Scene::ModelPrs_Scene(internal::ModelPrs_SceneImpl* impl)
    : Base_PublicObject(RequireImpl(impl)) {}

void ModelPrs_Scene::AddRoot(const ModelPrs_SceneNode& node) {
    if (IsNull()) {
        throw std::logic_error("AddRoot on a null scene");
    }
    Impl()->AddRoot(node);
}

bool ModelPrs_Scene::RemoveRoot(const ModelPrs_SceneNode& node) {
    // A null scene answers false instead of throwing, unlike AddRoot and Update.
    return !IsNull() && Impl()->RemoveRoot(node);
}

std::vector<ModelPrs_SceneNode> ModelPrs_Scene::Roots() const {
    return IsNull() ? std::vector<ModelPrs_SceneNode>{} : Impl()->Roots();
}

bool ModelPrs_Scene::Update(Base_ProgressStatus& status) {
    if (IsNull()) {
        throw std::logic_error("Update on a null scene");
    }
    return Impl()->Update(status);
}

// A null scene has nothing to wait for.
void ModelPrs_Scene::Wait() const {
    if (!IsNull()) {
        Impl()->Wait();
    }
}

internal::ModelPrs_SceneImpl* ModelPrs_Scene::Impl() const noexcept {
    return ImplAs<internal::ModelPrs_SceneImpl>();
}

} // namespace velmor
