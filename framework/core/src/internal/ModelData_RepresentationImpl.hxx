// Objects behind representations and bodies.
#ifndef VELMOR_INTERNAL_MODELDATA_REPRESENTATIONIMPL_HXX
#define VELMOR_INTERNAL_MODELDATA_REPRESENTATIONIMPL_HXX

#include "internal/ModelData_ObjectImpl.hxx"

#include <velmor/ModelData_Body.hxx>
#include <velmor/ModelData_PolyTriangleSet.hxx>

#include <TopoDS_Shape.hxx>

#include <vector>

namespace velmor {
namespace internal {

// The common base of the B-rep and poly representation objects; it inherits its base's
// constructors.
class ModelData_RepresentationImpl : public ModelData_BaseObjectImpl {
public:
    using ModelData_BaseObjectImpl::ModelData_BaseObjectImpl;
};

class ModelData_BRepRepresentationImpl : public ModelData_RepresentationImpl {
public:
    // The bodies are kept in a vector, in the order they are stored.
    std::vector<ModelData_Body> myBodies;
};

class ModelData_PolyRepresentationImpl : public ModelData_RepresentationImpl {
public:
    // The poly representation's triangle sets.
    std::vector<ModelData_PolyTriangleSet> mySets;
};

class ModelData_BodyImpl : public ModelData_BaseObjectImpl {
public:
    // Copying a TopoDS_Shape shares its underlying topology rather than duplicating the geometry.
    explicit ModelData_BodyImpl(const TopoDS_Shape& shape) : myShape(shape) {}

    TopoDS_Shape myShape;
};

} // namespace internal
} // namespace velmor

#endif
