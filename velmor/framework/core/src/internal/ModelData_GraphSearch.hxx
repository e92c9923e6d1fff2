// Reachability in the scene graph, used to refuse cycles.
#ifndef VELMOR_INTERNAL_MODELDATA_GRAPHSEARCH_HXX
#define VELMOR_INTERNAL_MODELDATA_GRAPHSEARCH_HXX

#include <velmor/Base_HandledObject.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

namespace velmor {
namespace internal {

/// True when target is element itself or lies below it.
bool ModelData_Reaches(const ModelData_SceneGraphElement& element,
                       const Base_HandledObject* target);

} // namespace internal
} // namespace velmor

#endif
