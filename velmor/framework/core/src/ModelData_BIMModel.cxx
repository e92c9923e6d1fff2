/*
 * Provides the ModelData_BIMModel constructor and the base scene graph element filter, whose
 * default Accepts lets every element through.
 */
#include <velmor/ModelData_BIMModel.hxx>
#include <velmor/ModelData_SceneGraphElementFilter.hxx>

#include "internal/ModelData_SceneGraphImpl.hxx"

namespace velmor {

ModelData_BIMModel::ModelData_BIMModel(const Base_UTF16String& name)
    : ModelData_BaseObject(new internal::ModelData_BIMModelImpl(name)) {}

namespace internal {

ModelData_SceneGraphElementFilter::~ModelData_SceneGraphElementFilter() = default;

bool ModelData_SceneGraphElementFilter::Accepts(const ModelData_SceneGraphElement&) const {
    return true;
}

} // namespace internal
} // namespace velmor
