// The colours of a STEP file's plain styled items, read without OCCT's
// colour translation, whose colour table costs time that grows with the
// square of the colours a file has (a solid with a colour per face).
#ifndef VELMOR_IMPORT_STEPSTYLES_HXX
#define VELMOR_IMPORT_STEPSTYLES_HXX

#include "ShapeColours.hxx"

#include <Interface_InterfaceModel.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <Transfer_TransientProcess.hxx>

#include <vector>

namespace velmor::internal {

class StepStyles {
public:
    /// Before OCCT translates the parsed model: takes every plain styled item
    /// (a STYLED_ITEM, not an over-riding one, not invisible, not assigned
    /// by context, on a shape's geometry or topology rather than on an
    /// assembly's mapped item or a representation) out of OCCT's colour
    /// translation and keeps its colours. Styles on assemblies and instances
    /// are left to OCCT.
    void Take(const Handle(Interface_InterfaceModel) & model);

    /// After the translation: the shapes of the taken items with their
    /// colours, found through the translation's record of which entity
    /// became which shape; items that became no shape are left out.
    ShapeColours Resolve(const Handle(Transfer_TransientProcess) & process) const;

private:
    struct Taken {
        Handle(StepRepr_RepresentationItem) item;
        ShapeColours::Entry colours;
    };
    std::vector<Taken> myTaken;
};

} // namespace velmor::internal

#endif
