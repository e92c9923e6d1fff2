// Annotations of a saved view read from the STEP model itself, for those
// OCCT's translation leaves without presentation (tessellated or curve
// annotations in the callouts a view's draughting model lists, linked to
// their dimensions in a way OCCT 7.6 does not follow).
#ifndef VELMOR_IMPORT_STEPANNOTATIONS_HXX
#define VELMOR_IMPORT_STEPANNOTATIONS_HXX

#include <velmor/ModelData_PMIGraphicalElement.hxx>

#include <StepRepr_Representation.hxx>

#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// One annotation a saved view's draughting model lists: a callout, an
/// annotation occurrence, or one found in an annotation plane.
struct StepAnnotation {
    /// Its name in the file; OCCT names the presentations it links so.
    std::string name;
    Handle(Standard_Transient) entity;
};

/// The annotations the draughting model lists, in its order.
std::vector<StepAnnotation> AnnotationsOf(const Handle(StepRepr_Representation) & view);

/// Millimetres per length unit of the draughting model's context (1 when it
/// names none).
double LengthFactorOf(const Handle(StepRepr_Representation) & view);

/// The annotation's polylines (points scaled by lengthFactor) in the colour
/// of its first curve style; a null element when it has nothing drawable.
/// problem is set when its geometry cannot be placed (a point that is not
/// finite, an index outside its point list).
ModelData_PMIGraphicalElement ReadAnnotation(const StepAnnotation& annotation, double lengthFactor,
                                             std::optional<std::string>& problem);

} // namespace velmor::internal

#endif
