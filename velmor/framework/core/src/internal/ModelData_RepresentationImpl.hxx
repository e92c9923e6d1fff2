// Objects behind representations and bodies.
#ifndef VELMOR_INTERNAL_MODELDATA_REPRESENTATIONIMPL_HXX
#define VELMOR_INTERNAL_MODELDATA_REPRESENTATIONIMPL_HXX

#include "internal/ModelData_ObjectImpl.hxx"

#include <velmor/ModelData_Appearance.hxx>
#include <velmor/ModelData_Body.hxx>
#include <velmor/ModelData_PolyLineSet.hxx>
#include <velmor/ModelData_PolyPointSet.hxx>
#include <velmor/ModelData_PolyTriangleSet.hxx>

#include <NCollection_DataMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace velmor {
namespace internal {

// Common base of the representation states; it adds nothing to the named base object. The B-rep
// and poly kinds derive from it, so ImplOf<ModelData_RepresentationImpl> matches either kind.
class ModelData_RepresentationImpl : public ModelData_BaseObjectImpl {
public:
    using ModelData_BaseObjectImpl::ModelData_BaseObjectImpl;
};

class ModelData_BRepRepresentationImpl : public ModelData_RepresentationImpl {
public:
    std::vector<ModelData_Body> myBodies;
    /// Sub-shape appearances in the order first set; the map finds them.
    std::vector<std::pair<TopoDS_Shape, ModelData_Appearance>> myAppearances;
    // Gives each sub-shape its index in myAppearances. TopTools_ShapeMapHasher ignores
    // orientation, so one sub-shape has one entry. The map and the vector must change together, or
    // the indices point at the wrong pairs.
    NCollection_DataMap<TopoDS_Shape, std::size_t, TopTools_ShapeMapHasher> myAppearanceIndex;
};

class ModelData_PolyRepresentationImpl : public ModelData_RepresentationImpl {
public:
    // Triangle, line and point sets are kept in three separate lists.
    std::vector<ModelData_PolyTriangleSet> mySets;
    std::vector<ModelData_PolyLineSet> myLineSets;
    std::vector<ModelData_PolyPointSet> myPointSets;
};

class ModelData_BodyImpl : public ModelData_BaseObjectImpl {
public:
    // A body is made only from a shape; its name stays default.
    explicit ModelData_BodyImpl(const TopoDS_Shape& shape) : myShape(shape) {}

    TopoDS_Shape myShape;
    ModelData_Appearance myAppearance;
};

} // namespace internal
} // namespace velmor

#endif
