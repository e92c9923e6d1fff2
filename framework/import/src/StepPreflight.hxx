// Checks of a parsed STEP file before OCCT translates it.
#ifndef VELMOR_IMPORT_STEPPREFLIGHT_HXX
#define VELMOR_IMPORT_STEPPREFLIGHT_HXX

#include <velmor/ModelData_Color.hxx>

#include <Interface_InterfaceModel.hxx>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// One entry per camera of the file, in file order (the order in which
/// OCCT makes saved views of them): what makes the camera unusable, or
/// nothing. OCCT replaces a zero or parallel up direction by one it makes
/// up, which would turn the saved view on its side.
std::vector<std::optional<std::string>> StepCameraDefects(const Handle(Interface_InterfaceModel) &
                                                          model);

/// The curve colour of each annotation, by the annotation's name (which
/// OCCT gives its presentation), as the file gives it. OCCT's reader drops
/// these colours. Names that several annotations share are left out.
std::map<std::string, ModelData_Color>
StepAnnotationColours(const Handle(Interface_InterfaceModel) & model);

/// Makes colours that are not colours (a component not a number or below
/// 0, a transparency outside 0..1) "not a number" throughout: OCCT would
/// stop translating the whole file on them, while XdeStyles skips each one
/// with a warning. Components above 1 stay: OCCT scales them down, which
/// suits files that give colours as 0..255.
void NeutraliseMalformedColours(const Handle(Interface_InterfaceModel) & model);

} // namespace velmor::internal

#endif
