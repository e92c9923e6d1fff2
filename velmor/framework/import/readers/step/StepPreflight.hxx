// Checks of a parsed STEP file before OCCT translates it.
#ifndef VELMOR_IMPORT_STEPPREFLIGHT_HXX
#define VELMOR_IMPORT_STEPPREFLIGHT_HXX

#include "StepFacts.hxx"

#include <Interface_InterfaceModel.hxx>

namespace velmor::internal {

/// One pass over the parsed file before OCCT translates it. With colours,
/// colours that are not colours (a component not a number or below 0, a
/// transparency outside 0..1) become "not a number" throughout: OCCT would
/// stop translating the whole file on them, while XdeStyles skips each one
/// with a warning; components above 1 stay (OCCT scales them down, which
/// suits files that give colours as 0..255). With PMI, the StepFacts.
StepFacts StepPreflight(const Handle(Interface_InterfaceModel) & model, bool colours, bool pmi);

} // namespace velmor::internal

#endif
