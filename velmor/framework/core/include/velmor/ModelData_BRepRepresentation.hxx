// Exact geometry of a part.
#ifndef VELMOR_MODELDATA_BREPREPRESENTATION_HXX
#define VELMOR_MODELDATA_BREPREPRESENTATION_HXX

#include <velmor/ModelData_Appearance.hxx>
#include <velmor/ModelData_BodyList.hxx>
#include <velmor/ModelData_Representation.hxx>

class TopoDS_Shape;

namespace velmor {

/// B-rep representation: an ordered list of bodies, each an OCCT shape, and
/// appearances of sub-shapes of the bodies (faces, edges, shells, ...).
class VELMOR_CORE_EXPORT ModelData_BRepRepresentation : public ModelData_Representation {
public:
    /// Visitor of the sub-shape appearances: slots destructor, visit.
    class VELMOR_CORE_EXPORT AppearanceVisitor {
    public:
        virtual ~AppearanceVisitor();
        virtual void operator()(const TopoDS_Shape& subshape,
                                const ModelData_Appearance& appearance) = 0;
    };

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

    /// Sets the appearance of a sub-shape of a body, as the body's shape
    /// holds it (same sub-shape and placement; orientation does not count).
    /// A null appearance removes it; a null shape throws std::invalid_argument.
    void SetAppearance(const TopoDS_Shape& subshape, const ModelData_Appearance& appearance);
    /// The sub-shape's own appearance (null when it has none).
    ModelData_Appearance Appearance(const TopoDS_Shape& subshape) const;
    /// Number of sub-shapes with an appearance.
    std::size_t NumberOfAppearances() const;
    /// Visits every sub-shape appearance, in the order they were first set.
    void Accept(AppearanceVisitor& visitor) const;
};

} // namespace velmor

#endif
