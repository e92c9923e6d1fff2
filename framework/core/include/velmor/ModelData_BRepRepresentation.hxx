// Exact geometry of a part.
#ifndef VELMOR_MODELDATA_BREPREPRESENTATION_HXX
#define VELMOR_MODELDATA_BREPREPRESENTATION_HXX

#include <velmor/ModelData_BodyList.hxx>
#include <velmor/ModelData_Representation.hxx>

class TopoDS_Shape;

namespace velmor {

/// B-rep representation: an ordered list of bodies, each an OCCT shape.
class VELMOR_CORE_EXPORT ModelData_BRepRepresentation : public ModelData_Representation {
public:
    ModelData_BRepRepresentation() noexcept = default;
    /// New representation without bodies.
    explicit ModelData_BRepRepresentation(Base_PublicObject::InitializedTag);
    /// New representation with shape as its one body.
    explicit ModelData_BRepRepresentation(const TopoDS_Shape& shape);
    /// The B-rep behind a generic handle, or null when it is another kind.
    static ModelData_BRepRepresentation Cast(const ModelData_Representation& representation);

    /// Appends a body.
    void AddBody(const ModelData_Body& body);
    /// The bodies in the order they were added.
    ModelData_BodyList Get() const;
    /// Number of bodies.
    std::size_t NumberOfBodies() const;
    /// All bodies as one shape: the body itself when there is one, otherwise
    /// a compound of them (a null shape when empty).
    TopoDS_Shape ToShape() const;
};

} // namespace velmor

#endif
