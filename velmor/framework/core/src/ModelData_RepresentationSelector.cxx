/*
 * Implements two kinds of selector, by mask and by name. Each passes its kind tag to the base.
 * IsEqual holds only when the other selector has the same dynamic type and the same stored value.
 */
#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/ModelData_RepresentationNameSelector.hxx>

namespace velmor {

ModelData_RepresentationSelector::~ModelData_RepresentationSelector() = default;

// The mask is stored as the given int, and the enum overload converts to it, so both constructions
// compare equal.
ModelData_RepresentationMaskSelector::ModelData_RepresentationMaskSelector(int mask)
    : ModelData_RepresentationSelector(MaskKind), myMask(mask) {}

ModelData_RepresentationMaskSelector::ModelData_RepresentationMaskSelector(
    ModelData_RepresentationMask mask)
    : ModelData_RepresentationMaskSelector(static_cast<int>(mask)) {}

ModelData_RepresentationMaskSelector::~ModelData_RepresentationMaskSelector() = default;

bool ModelData_RepresentationMaskSelector::IsEqual(
    const ModelData_RepresentationSelector& other) const {
    // The dynamic_cast makes a name selector never equal a mask selector.
    const auto* mask = dynamic_cast<const ModelData_RepresentationMaskSelector*>(&other);
    return mask && mask->myMask == myMask;
}

ModelData_RepresentationNameSelector::ModelData_RepresentationNameSelector(
    const Base_UTF16String& name)
    : ModelData_RepresentationSelector(NameKind), myName(name) {}

ModelData_RepresentationNameSelector::~ModelData_RepresentationNameSelector() = default;

bool ModelData_RepresentationNameSelector::IsEqual(
    const ModelData_RepresentationSelector& other) const {
    const auto* named = dynamic_cast<const ModelData_RepresentationNameSelector*>(&other);
    return named && named->myName == myName;
}

} // namespace velmor
