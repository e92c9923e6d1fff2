#include "ModelPrs_SceneNodeImpl.hxx"

#include <unordered_set>

namespace velmor::internal {

ModelPrs_SceneNodeImpl::~ModelPrs_SceneNodeImpl() {
    for (const ModelPrs_SceneNode& child : children) {
        NodeImpl(child)->parents.fetch_sub(1, std::memory_order_relaxed);
    }
}

bool ModelPrs_SceneNodeImpl::Reaches(const ModelPrs_SceneNodeImpl* node) const {
    // A node is mostly attached before its children are: no search needed.
    if (children.empty()) {
        return this == node;
    }
    // Iterative, and each shared node is looked at once: graphs may be deep
    // and have many paths to one node.
    std::vector<const ModelPrs_SceneNodeImpl*> pending{this};
    std::unordered_set<const ModelPrs_SceneNodeImpl*> seen{this};
    while (!pending.empty()) {
        const ModelPrs_SceneNodeImpl* current = pending.back();
        pending.pop_back();
        if (current == node) {
            return true;
        }
        for (const ModelPrs_SceneNode& child : current->children) {
            const ModelPrs_SceneNodeImpl* next = NodeImpl(child);
            if (seen.insert(next).second) {
                pending.push_back(next);
            }
        }
    }
    return false;
}

} // namespace velmor::internal
