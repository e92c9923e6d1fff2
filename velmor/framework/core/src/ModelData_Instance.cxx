/*
 * Implements instances, the scene graph nodes that place a referenced part or assembly with a
 * transformation. The reference may not itself be an instance. SetReference also refuses any
 * reference from which this instance can be reached, so the graph stays free of cycles.
 */
#include <velmor/ModelData_Instance.hxx>

#include "internal/ModelData_GraphSearch.hxx"
#include "internal/ModelData_SceneGraphImpl.hxx"

#include <stdexcept>

namespace velmor {

using namespace internal;

namespace {
// Only instances are refused here; cycles are checked separately in SetReference.
void CheckReference(const ModelData_SceneGraphElement& reference) {
    if (reference.IsInstance()) {
        throw std::invalid_argument("an instance must reference a part or an assembly");
    }
}
} // namespace

ModelData_Instance::ModelData_Instance(const ModelData_SceneGraphElement& reference,
                                       const gp_Trsf& transformation, const Base_UTF16String& name)
    : ModelData_SceneGraphElement(new ModelData_InstanceImpl(name)) {
    // The constructor runs no cycle search, because a brand-new instance is not yet inside any
    // graph and no reference can contain it.
    CheckReference(reference);
    auto* impl = ImplAs<ModelData_InstanceImpl>();
    impl->myReference = reference;
    impl->myTransformation = transformation;
}

// Leaves the default-constructed result when element is not an instance; otherwise it assigns
// element to the result through the base class.
ModelData_Instance ModelData_Instance::Cast(const ModelData_SceneGraphElement& element) {
    ModelData_Instance result;
    if (element.IsInstance()) {
        static_cast<ModelData_SceneGraphElement&>(result) = element;
    }
    return result;
}

ModelData_SceneGraphElement ModelData_Instance::Reference() const {
    const auto* impl = ImplOf<ModelData_InstanceImpl>(*this);
    return impl ? impl->myReference : ModelData_SceneGraphElement();
}

void ModelData_Instance::SetReference(const ModelData_SceneGraphElement& reference) {
    auto& impl = CheckedImplOf<ModelData_InstanceImpl>(*this, "ModelData_Instance::SetReference");
    // All checks run before anything changes, so a refused reference leaves the old one in place.
    CheckReference(reference);
    // The instance may already sit inside reference: pointing at it would
    // close a cycle.
    if (ModelData_Reaches(reference, &impl)) {
        throw std::invalid_argument(
            "ModelData_Instance::SetReference: the element contains this instance");
    }
    impl.myReference = reference;
}

gp_Trsf ModelData_Instance::Transformation() const {
    const auto* impl = ImplOf<ModelData_InstanceImpl>(*this);
    return impl ? impl->myTransformation : gp_Trsf();
}

// Any transformation is stored as given, with no checks.
void ModelData_Instance::SetTransformation(const gp_Trsf& transformation) {
    CheckedImplOf<ModelData_InstanceImpl>(*this, "ModelData_Instance::SetTransformation")
        .myTransformation = transformation;
}

} // namespace velmor
