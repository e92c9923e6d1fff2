/*
 * Keeps a part's B-rep and up to three poly representations, one per fine, medium and coarse mask
 * slot, together with myRepresentations, the visiting order that Accept walks. The setters for
 * these pass through ReplaceInOrder, so the order list follows the slots: a replaced slot swaps
 * its entry in place, a cleared slot drops it and a new one is appended. AddPolyRepresentation
 * adds poly entries to the order list only, without giving them a slot. Getters on a null part
 * return null objects or an empty list, while setters reach the impl through CheckedImplOf with
 * their own name.
 */
#include <velmor/ModelData_Part.hxx>

#include "internal/ModelData_SceneGraphImpl.hxx"

#include <algorithm>
#include <stdexcept>

namespace velmor {

using namespace internal;

namespace {
// Slot of a registered poly mask, or -1.
int PolySlot(int mask) {
    // Maps each registered mask to its index in impl.myPolys: fine is 0, medium 1, coarse 2.
    switch (mask) {
    case ModelData_RM_FinePoly:
        return 0;
    case ModelData_RM_MediumPoly:
        return 1;
    case ModelData_RM_CoarsePoly:
        return 2;
    default:
        return -1;
    }
}

// Matches by IsSame identity, not by equal contents.
bool Contains(const std::vector<ModelData_Representation>& list, const Base_PublicObject& r) {
    return std::any_of(list.begin(), list.end(),
                       [&](const ModelData_Representation& x) { return x.IsSame(r); });
}

// True when r currently occupies any of the poly slots.
bool IsRegisteredPoly(const ModelData_PartImpl& impl, const Base_PublicObject& r) {
    return std::any_of(std::begin(impl.myPolys), std::end(impl.myPolys),
                       [&](const ModelData_PolyRepresentation& x) { return x.IsSame(r); });
}

// Replaces old by replacement in the visiting order, keeping its place.
// A null replacement removes old; a null old appends replacement.
void ReplaceInOrder(std::vector<ModelData_Representation>& list, const Base_PublicObject& old,
                    const ModelData_Representation& replacement) {
    // Replacing an entry with itself must do nothing; otherwise the Contains branch below would
    // find it and erase it.
    if (replacement.IsSame(old)) {
        return;
    }
    // A null old never matches an entry, so a non-null replacement that is not yet listed falls
    // through to the append.
    auto at = old.IsNull()
                  ? list.end()
                  : std::find_if(list.begin(), list.end(),
                                 [&](const ModelData_Representation& x) { return x.IsSame(old); });
    // A null replacement only removes old, if old is listed.
    if (replacement.IsNull()) {
        if (at != list.end()) {
            list.erase(at);
        }
    } else if (Contains(list, replacement)) {
        // The replacement is already listed elsewhere, so only old is dropped and each
        // representation stays listed once. Example: with [B, P1], old P1 and replacement B, the
        // result is [B].
        if (at != list.end()) {
            list.erase(at);
        }
    } else if (at != list.end()) {
        *at = replacement;
    } else {
        // Old was not listed, so the new entry goes to the end of the visiting order.
        list.push_back(replacement);
    }
}
} // namespace

// The default overloads do nothing, so a visitor overrides only the kinds it handles.
ModelData_Part::RepresentationVisitor::~RepresentationVisitor() = default;
void ModelData_Part::RepresentationVisitor::operator()(const ModelData_PolyRepresentation&) {}
void ModelData_Part::RepresentationVisitor::operator()(const ModelData_BRepRepresentation&) {}

ModelData_Part::ModelData_Part(const Base_UTF16String& name)
    : ModelData_SceneGraphElement(new ModelData_PartImpl(name)) {}

// Delegates to the name constructor first, so the B-rep is set through the setter and enters the
// visiting order.
ModelData_Part::ModelData_Part(const ModelData_BRepRepresentation& brep,
                               const Base_UTF16String& name)
    : ModelData_Part(name) {
    SetBRepRepresentation(brep);
}

// Returns a null part unless the element is a part; otherwise the result shares the element's impl
// through the base assignment.
ModelData_Part ModelData_Part::Cast(const ModelData_SceneGraphElement& element) {
    ModelData_Part result;
    if (element.IsPart()) {
        static_cast<ModelData_SceneGraphElement&>(result) = element;
    }
    return result;
}

ModelData_BRepRepresentation ModelData_Part::BRepRepresentation() const {
    const auto* impl = ImplOf<ModelData_PartImpl>(*this);
    return impl ? impl->myBRep : ModelData_BRepRepresentation();
}

void ModelData_Part::SetBRepRepresentation(const ModelData_BRepRepresentation& brep) {
    auto& impl = CheckedImplOf<ModelData_PartImpl>(*this, "ModelData_Part::SetBRepRepresentation");
    // Must run before myBRep is updated, because the current myBRep is what gets replaced in the
    // order.
    ReplaceInOrder(impl.myRepresentations, impl.myBRep, brep);
    impl.myBRep = brep;
}

ModelData_PolyRepresentation
ModelData_Part::PolyRepresentation(ModelData_RepresentationMask mask) const {
    const auto* impl = ImplOf<ModelData_PartImpl>(*this);
    const int slot = PolySlot(mask);
    // A mask without a slot reads as a null representation instead of indexing myPolys.
    return impl && slot >= 0 ? impl->myPolys[slot] : ModelData_PolyRepresentation();
}

void ModelData_Part::SetPolyRepresentation(ModelData_RepresentationMask mask,
                                           const ModelData_PolyRepresentation& poly) {
    auto& impl = CheckedImplOf<ModelData_PartImpl>(*this, "ModelData_Part::SetPolyRepresentation");
    const int slot = PolySlot(mask);
    // Rejects the mask before anything is changed.
    if (slot < 0) {
        throw std::invalid_argument(
            "ModelData_Part::SetPolyRepresentation: mask must be 0x10, 0x20 or 0x40");
    }
    // The slot is cleared before the lookup, so IsRegisteredPoly only sees the other slots.
    // Example: P sits in fine and medium and medium is set to Q; P is still in fine, so old
    // becomes null, Q is appended and P stays listed.
    ModelData_PolyRepresentation old = impl.myPolys[slot];
    impl.myPolys[slot] = ModelData_PolyRepresentation();
    // The old one stays listed if it is still registered elsewhere.
    if (!old.IsNull() && IsRegisteredPoly(impl, old)) {
        old = ModelData_PolyRepresentation();
    }
    ReplaceInOrder(impl.myRepresentations, old, poly);
    impl.myPolys[slot] = poly;
}

// Extra poly entries join only the visiting order and fill no slot; one that is already listed is
// ignored.
void ModelData_Part::AddPolyRepresentation(const ModelData_PolyRepresentation& poly) {
    auto& impl = CheckedImplOf<ModelData_PartImpl>(*this, "ModelData_Part::AddPolyRepresentation");
    if (poly.IsNull()) {
        throw std::invalid_argument("ModelData_Part::AddPolyRepresentation: null representation");
    }
    if (!Contains(impl.myRepresentations, poly)) {
        impl.myRepresentations.push_back(poly);
    }
}

std::vector<ModelData_Representation> ModelData_Part::Representations() const {
    const auto* impl = ImplOf<ModelData_PartImpl>(*this);
    // Returns a copy of the order, or an empty list for a null part.
    return impl ? impl->myRepresentations : std::vector<ModelData_Representation>();
}

void ModelData_Part::Accept(RepresentationVisitor& visitor) const {
    // A copy, so a visitor may change the part while visiting.
    for (const ModelData_Representation& r : Representations()) {
        // Representations that are neither B-rep nor poly are skipped.
        if (r.IsBRep()) {
            visitor(ModelData_BRepRepresentation::Cast(r));
        } else if (r.IsPoly()) {
            visitor(ModelData_PolyRepresentation::Cast(r));
        }
    }
}

} // namespace velmor
