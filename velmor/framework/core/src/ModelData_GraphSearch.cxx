#include "internal/ModelData_GraphSearch.hxx"

#include "internal/ModelData_SceneGraphImpl.hxx"

#include <unordered_set>
#include <vector>

namespace velmor {
namespace internal {

// Each shared element is looked into once, so the cost follows the number of
// distinct elements, not the number of paths through them.
bool ModelData_Reaches(const ModelData_SceneGraphElement& element,
                       const Base_HandledObject* target) {
    std::unordered_set<const Base_HandledObject*> seen;
    std::vector<ModelData_SceneGraphElement> pending{element};
    while (!pending.empty()) {
        const ModelData_SceneGraphElement current = pending.back();
        pending.pop_back();
        if (current.Impl() == target) {
            return true;
        }
        if (current.IsNull() || !seen.insert(current.Impl()).second) {
            continue;
        }
        if (const auto* instance = ImplOf<ModelData_InstanceImpl>(current)) {
            pending.push_back(instance->myReference);
        } else if (const auto* assembly = ImplOf<ModelData_AssemblyImpl>(current)) {
            pending.insert(pending.end(), assembly->myInstances.begin(),
                           assembly->myInstances.end());
        }
    }
    return false;
}

} // namespace internal
} // namespace velmor
