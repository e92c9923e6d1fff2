// Checks of a parsed STEP file before OCCT translates it.
#ifndef VELMOR_IMPORT_STEPPREFLIGHT_HXX
#define VELMOR_IMPORT_STEPPREFLIGHT_HXX

#include "StepFacts.hxx"

#include <Interface_InterfaceModel.hxx>

namespace velmor::internal {

/// One pass over the parsed file before OCCT translates it. With colours,
/// the framework's colour rule (ModelData_ColorRule) on every RGB colour and
/// transparency: one that is not a number, or not spelt as one, becomes "not
/// a number" throughout (XdeStyles skips it with a warning naming what it
/// colours; OCCT would take it as 0, or stop translating the file); one
/// outside 0..1 is clamped with a warning in the facts (OCCT would scale it
/// down by its largest component). With PMI, the rest of the StepFacts.
StepFacts StepPreflight(const Handle(Interface_InterfaceModel) & model, bool colours, bool pmi);

} // namespace velmor::internal

#endif
