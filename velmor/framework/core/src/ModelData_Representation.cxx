/*
 * Implements the representation handles. The kind tests look at the impl type, and each Cast
 * returns a null handle when the kind differs. A body wraps one shape and an appearance. A B-rep
 * representation holds an ordered list of bodies and a subshape appearance table, kept as a vector
 * plus an index map that must stay in step. A poly representation holds lists of triangle, line
 * and point sets. Getters on null handles return empty or default values, while mutators reach the
 * impl through CheckedImplOf.
 */
#include <velmor/ModelData_BRepRepresentation.hxx>
#include <velmor/ModelData_Body.hxx>
#include <velmor/ModelData_BodyList.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>

#include "internal/ModelData_RepresentationImpl.hxx"

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <stdexcept>

namespace velmor {

using namespace internal;

// True only when ImplOf finds a B-rep impl behind the handle.
bool ModelData_Representation::IsBRep() const {
    return ImplOf<ModelData_BRepRepresentationImpl>(*this);
}

bool ModelData_Representation::IsPoly() const {
    return ImplOf<ModelData_PolyRepresentationImpl>(*this);
}

// Bodies

ModelData_Body::ModelData_Body(const TopoDS_Shape& shape)
    : ModelData_BaseObject(new ModelData_BodyImpl(shape)) {}

const TopoDS_Shape& ModelData_Body::Shape() const {
    // A function-level static lets a null body still return a reference.
    static const TopoDS_Shape theNullShape;
    const auto* impl = ImplOf<ModelData_BodyImpl>(*this);
    return impl ? impl->myShape : theNullShape;
}

ModelData_Appearance ModelData_Body::Appearance() const {
    const auto* impl = ImplOf<ModelData_BodyImpl>(*this);
    return impl ? impl->myAppearance : ModelData_Appearance();
}

void ModelData_Body::SetAppearance(const ModelData_Appearance& appearance) {
    CheckedImplOf<ModelData_BodyImpl>(*this, "ModelData_Body::SetAppearance").myAppearance =
        appearance;
}

// Throws out_of_range for any index at or past the size.
const ModelData_Body& ModelData_BodyList::Element(std::size_t index) const {
    if (index >= myBodies.size()) {
        throw std::out_of_range("ModelData_BodyList::Element: index past the end");
    }
    return myBodies[index];
}

// B-rep

ModelData_BRepRepresentation::ModelData_BRepRepresentation(Base_PublicObject::InitializedTag)
    : ModelData_Representation(new ModelData_BRepRepresentationImpl()) {}

// The tag constructor allocates the impl first, so AddBody has one to reach.
ModelData_BRepRepresentation::ModelData_BRepRepresentation(const TopoDS_Shape& shape)
    : ModelData_BRepRepresentation(Base_PublicObject::initialized) {
    AddBody(ModelData_Body(shape));
}

// Returns a null B-rep unless the representation is one; otherwise both handles share the impl.
ModelData_BRepRepresentation
ModelData_BRepRepresentation::Cast(const ModelData_Representation& representation) {
    ModelData_BRepRepresentation result;
    if (representation.IsBRep()) {
        static_cast<ModelData_Representation&>(result) = representation;
    }
    return result;
}

void ModelData_BRepRepresentation::AddBody(const ModelData_Body& body) {
    auto& impl = CheckedImplOf<ModelData_BRepRepresentationImpl>(
        *this, "ModelData_BRepRepresentation::AddBody");
    // Null bodies are rejected. A body whose shape is null is accepted, and ToShape skips it when
    // building a compound.
    if (body.IsNull()) {
        throw std::invalid_argument("ModelData_BRepRepresentation::AddBody: null body");
    }
    impl.myBodies.push_back(body);
}

// Builds a fresh list by appending each body in order.
ModelData_BodyList ModelData_BRepRepresentation::Get() const {
    ModelData_BodyList list;
    if (const auto* impl = ImplOf<ModelData_BRepRepresentationImpl>(*this)) {
        for (const ModelData_Body& body : impl->myBodies) {
            list.Append(body);
        }
    }
    return list;
}

std::size_t ModelData_BRepRepresentation::NumberOfBodies() const {
    const auto* impl = ImplOf<ModelData_BRepRepresentationImpl>(*this);
    return impl ? impl->myBodies.size() : 0;
}

// No bodies give a null shape and one body gives its shape as it is, even if that shape is null.
// Two or more are put into a compound, and null shapes are left out of it.
TopoDS_Shape ModelData_BRepRepresentation::ToShape() const {
    const auto* impl = ImplOf<ModelData_BRepRepresentationImpl>(*this);
    if (!impl || impl->myBodies.empty()) {
        return TopoDS_Shape();
    }
    if (impl->myBodies.size() == 1) {
        return impl->myBodies.front().Shape();
    }
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const ModelData_Body& body : impl->myBodies) {
        if (!body.Shape().IsNull()) {
            builder.Add(compound, body.Shape());
        }
    }
    return compound;
}

ModelData_BRepRepresentation::AppearanceVisitor::~AppearanceVisitor() = default;

void ModelData_BRepRepresentation::SetAppearance(const TopoDS_Shape& subshape,
                                                 const ModelData_Appearance& appearance) {
    auto& impl = CheckedImplOf<ModelData_BRepRepresentationImpl>(
        *this, "ModelData_BRepRepresentation::SetAppearance");
    if (subshape.IsNull()) {
        throw std::invalid_argument("ModelData_BRepRepresentation::SetAppearance: null shape");
    }
    // myAppearanceIndex maps a subshape to its position in myAppearances.
    if (const std::size_t* index = impl.myAppearanceIndex.Seek(subshape)) {
        // A non-null appearance overwrites the entry and keeps its position.
        if (!appearance.IsNull()) {
            impl.myAppearances[*index].second = appearance;
            return;
        }
        // A null appearance removes the entry. Later entries shift down, so the index is rebuilt
        // from scratch. Example: for [A, B, C], removing B moves C from position 2 to 1.
        impl.myAppearances.erase(impl.myAppearances.begin() + static_cast<std::ptrdiff_t>(*index));
        impl.myAppearanceIndex.Clear();
        for (std::size_t i = 0; i < impl.myAppearances.size(); ++i) {
            impl.myAppearanceIndex.Bind(impl.myAppearances[i].first, i);
        }
        return;
    }
    // An unknown subshape with a null appearance changes nothing.
    if (!appearance.IsNull()) {
        // Binds before the push, so the bound position equals the new entry's index.
        impl.myAppearanceIndex.Bind(subshape, impl.myAppearances.size());
        impl.myAppearances.emplace_back(subshape, appearance);
    }
}

ModelData_Appearance ModelData_BRepRepresentation::Appearance(const TopoDS_Shape& subshape) const {
    const auto* impl = ImplOf<ModelData_BRepRepresentationImpl>(*this);
    const std::size_t* index =
        impl && !subshape.IsNull() ? impl->myAppearanceIndex.Seek(subshape) : nullptr;
    return index ? impl->myAppearances[*index].second : ModelData_Appearance();
}

std::size_t ModelData_BRepRepresentation::NumberOfAppearances() const {
    const auto* impl = ImplOf<ModelData_BRepRepresentationImpl>(*this);
    return impl ? impl->myAppearances.size() : 0;
}

void ModelData_BRepRepresentation::Accept(AppearanceVisitor& visitor) const {
    const auto* impl = ImplOf<ModelData_BRepRepresentationImpl>(*this);
    if (!impl) {
        return;
    }
    // A copy, so a visitor may change the appearances while visiting.
    const auto appearances = impl->myAppearances;
    for (const auto& [subshape, appearance] : appearances) {
        visitor(subshape, appearance);
    }
}

// Poly

ModelData_PolyRepresentation::ModelData_PolyRepresentation(Base_PublicObject::InitializedTag)
    : ModelData_Representation(new ModelData_PolyRepresentationImpl()) {}

// Builds the impl, then adds the one triangle set.
ModelData_PolyRepresentation::ModelData_PolyRepresentation(const ModelData_PolyTriangleSet& set)
    : ModelData_PolyRepresentation(Base_PublicObject::initialized) {
    AddTriangleSet(set);
}

ModelData_PolyRepresentation
ModelData_PolyRepresentation::Cast(const ModelData_Representation& representation) {
    ModelData_PolyRepresentation result;
    if (representation.IsPoly()) {
        static_cast<ModelData_Representation&>(result) = representation;
    }
    return result;
}

void ModelData_PolyRepresentation::AddTriangleSet(const ModelData_PolyTriangleSet& set) {
    // No checks run here; the sets checked their own data when they were constructed.
    CheckedImplOf<ModelData_PolyRepresentationImpl>(*this,
                                                    "ModelData_PolyRepresentation::AddTriangleSet")
        .mySets.push_back(set);
}

std::size_t ModelData_PolyRepresentation::NumberOfTriangleSets() const {
    const auto* impl = ImplOf<ModelData_PolyRepresentationImpl>(*this);
    return impl ? impl->mySets.size() : 0;
}

const ModelData_PolyTriangleSet&
ModelData_PolyRepresentation::TriangleSet(std::size_t index) const {
    const auto* impl = ImplOf<ModelData_PolyRepresentationImpl>(*this);
    // Both a null representation and an index past the end throw out_of_range.
    if (!impl || index >= impl->mySets.size()) {
        throw std::out_of_range("ModelData_PolyRepresentation::TriangleSet: index past the end");
    }
    return impl->mySets[index];
}

void ModelData_PolyRepresentation::AddLineSet(const ModelData_PolyLineSet& set) {
    CheckedImplOf<ModelData_PolyRepresentationImpl>(*this,
                                                    "ModelData_PolyRepresentation::AddLineSet")
        .myLineSets.push_back(set);
}

std::size_t ModelData_PolyRepresentation::NumberOfLineSets() const {
    const auto* impl = ImplOf<ModelData_PolyRepresentationImpl>(*this);
    return impl ? impl->myLineSets.size() : 0;
}

const ModelData_PolyLineSet& ModelData_PolyRepresentation::LineSet(std::size_t index) const {
    const auto* impl = ImplOf<ModelData_PolyRepresentationImpl>(*this);
    // Uses the same bounds rule as TriangleSet, but over the line sets.
    if (!impl || index >= impl->myLineSets.size()) {
        throw std::out_of_range("ModelData_PolyRepresentation::LineSet: index past the end");
    }
    return impl->myLineSets[index];
}

void ModelData_PolyRepresentation::AddPointSet(const ModelData_PolyPointSet& set) {
    CheckedImplOf<ModelData_PolyRepresentationImpl>(*this,
                                                    "ModelData_PolyRepresentation::AddPointSet")
        .myPointSets.push_back(set);
}

std::size_t ModelData_PolyRepresentation::NumberOfPointSets() const {
    const auto* impl = ImplOf<ModelData_PolyRepresentationImpl>(*this);
    return impl ? impl->myPointSets.size() : 0;
}

const ModelData_PolyPointSet& ModelData_PolyRepresentation::PointSet(std::size_t index) const {
    const auto* impl = ImplOf<ModelData_PolyRepresentationImpl>(*this);
    // Uses the same bounds rule as TriangleSet, but over the point sets.
    if (!impl || index >= impl->myPointSets.size()) {
        throw std::out_of_range("ModelData_PolyRepresentation::PointSet: index past the end");
    }
    return impl->myPointSets[index];
}

} // namespace velmor
