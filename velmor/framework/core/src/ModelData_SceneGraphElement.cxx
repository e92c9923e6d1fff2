/*
 * Answers kind tests for scene graph elements by impl type and keeps PMI and appearance in the
 * shared element impl. Getters return empty values for a null element, and setters go through
 * CheckedImplOf.
 */
#include <velmor/ModelData_SceneGraphElement.hxx>

#include "internal/ModelData_SceneGraphImpl.hxx"

namespace velmor {

using namespace internal;

// Each test checks for one impl type; ModelData_Part::Cast relies on IsPart.
bool ModelData_SceneGraphElement::IsPart() const {
    return ImplOf<ModelData_PartImpl>(*this);
}

bool ModelData_SceneGraphElement::IsAssembly() const {
    return ImplOf<ModelData_AssemblyImpl>(*this);
}

bool ModelData_SceneGraphElement::IsInstance() const {
    return ImplOf<ModelData_InstanceImpl>(*this);
}

ModelData_PMITable ModelData_SceneGraphElement::PMI() const {
    const auto* impl = ImplOf<ModelData_SceneGraphElementImpl>(*this);
    // A null element yields an empty table.
    return impl ? impl->myPMI : ModelData_PMITable();
}

// Replaces the whole table rather than merging into it.
void ModelData_SceneGraphElement::SetPMI(const ModelData_PMITable& table) {
    CheckedImplOf<ModelData_SceneGraphElementImpl>(*this, "ModelData_SceneGraphElement::SetPMI")
        .myPMI = table;
}

} // namespace velmor

namespace velmor {

// A null element yields a null appearance.
ModelData_Appearance ModelData_SceneGraphElement::Appearance() const {
    const auto* impl = internal::ImplOf<internal::ModelData_SceneGraphElementImpl>(*this);
    return impl ? impl->myAppearance : ModelData_Appearance();
}

void ModelData_SceneGraphElement::SetAppearance(const ModelData_Appearance& appearance) {
    internal::CheckedImplOf<internal::ModelData_SceneGraphElementImpl>(
        *this, "ModelData_SceneGraphElement::SetAppearance")
        .myAppearance = appearance;
}

} // namespace velmor
