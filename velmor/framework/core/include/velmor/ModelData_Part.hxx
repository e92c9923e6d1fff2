// Leaf of the scene graph: geometry in one or more representations.
#ifndef VELMOR_MODELDATA_PART_HXX
#define VELMOR_MODELDATA_PART_HXX

#include <velmor/ModelData_BRepRepresentation.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/ModelData_RepresentationMask.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

#include <vector>

namespace velmor {

/// A part holds at most one B-rep representation, up to three poly
/// representations registered under the masks 0x10, 0x20 and 0x40, and any
/// number of further poly representations registered under no mask.
/// Representations are kept (and visited) in the order they were first added.
class VELMOR_CORE_EXPORT ModelData_Part : public ModelData_SceneGraphElement {
public:
    /// Visitor of a part's representations. Slots: destructor, poly visit,
    /// B-rep visit. Both visits do nothing by default.
    class VELMOR_CORE_EXPORT RepresentationVisitor {
    public:
        virtual ~RepresentationVisitor();
        virtual void operator()(const ModelData_PolyRepresentation& representation);
        virtual void operator()(const ModelData_BRepRepresentation& representation);
    };

    ModelData_Part() noexcept = default;
    /// New part without representations.
    explicit ModelData_Part(const Base_UTF16String& name);
    /// New part holding brep.
    explicit ModelData_Part(const ModelData_BRepRepresentation& brep,
                            const Base_UTF16String& name = Base_UTF16String());
    /// The part behind a generic handle, or null when it is another kind.
    static ModelData_Part Cast(const ModelData_SceneGraphElement& element);

    /// The B-rep representation (null when none).
    ModelData_BRepRepresentation BRepRepresentation() const;
    /// Sets or replaces (in place) the B-rep; null removes it.
    void SetBRepRepresentation(const ModelData_BRepRepresentation& brep);

    /// The poly representation registered under mask 0x10, 0x20 or 0x40;
    /// null for any other mask or when none is registered.
    ModelData_PolyRepresentation PolyRepresentation(ModelData_RepresentationMask mask) const;
    /// Registers poly under mask (0x10, 0x20 or 0x40; otherwise throws
    /// std::invalid_argument), replacing in place the one registered there
    /// before; null unregisters.
    void SetPolyRepresentation(ModelData_RepresentationMask mask,
                               const ModelData_PolyRepresentation& poly);
    /// Adds a poly representation registered under no mask.
    void AddPolyRepresentation(const ModelData_PolyRepresentation& poly);

    /// Every representation, in visiting order.
    std::vector<ModelData_Representation> Representations() const;
    /// Visits every representation in order (nothing for a null part).
    void Accept(RepresentationVisitor& visitor) const;
};

} // namespace velmor

#endif
