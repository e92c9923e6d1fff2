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

/// What the STEP file says that OCCT's translation loses or chokes on.
struct StepFacts {
    /// One entry per camera of the file, in file order (the order in which
    /// OCCT makes saved views of them): what makes the camera unusable, or
    /// nothing. OCCT replaces a zero or parallel up direction by one it
    /// makes up, which would turn the saved view on its side.
    std::vector<std::optional<std::string>> cameraDefects;
    /// The curve colour of each annotation, by the annotation's name (which
    /// OCCT gives its presentation), as the file gives it; OCCT drops these
    /// colours. A name that annotations of different colours share is left
    /// out.
    std::map<std::string, ModelData_Color> annotationColours;
};

/// One pass over the parsed file before OCCT translates it. With colours,
/// colours that are not colours (a component not a number or below 0, a
/// transparency outside 0..1) become "not a number" throughout: OCCT would
/// stop translating the whole file on them, while XdeStyles skips each one
/// with a warning; components above 1 stay (OCCT scales them down, which
/// suits files that give colours as 0..255). With PMI, the facts above.
StepFacts StepPreflight(const Handle(Interface_InterfaceModel) & model, bool colours, bool pmi);

} // namespace velmor::internal

#endif
