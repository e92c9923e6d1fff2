// Colours as a STEP file writes them.
#ifndef VELMOR_IMPORT_STEPCOLOURS_HXX
#define VELMOR_IMPORT_STEPCOLOURS_HXX

#include <velmor/ModelData_ColorRule.hxx>

#include <StepVisual_Colour.hxx>

namespace velmor::internal {

/// The colour an RGB or pre-defined colour entity gives, judged by the
/// framework's colour rule (the pre-check has already clamped RGB colours
/// and marked those that are no numbers). A pre-defined colour of unknown
/// name, or no colour at all, gives neither colour nor problem.
ModelData_ColorRule::FileColor ColourOf(const Handle(StepVisual_Colour) & colour);

} // namespace velmor::internal

#endif
