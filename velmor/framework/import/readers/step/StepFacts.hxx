// What a STEP file says that OCCT's translation loses (StepPreflight).
#ifndef VELMOR_IMPORT_STEPFACTS_HXX
#define VELMOR_IMPORT_STEPFACTS_HXX

#include <velmor/ModelData_Color.hxx>

#include <StepRepr_Representation.hxx>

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
    /// One entry per camera of the file, in the same order: the draughting
    /// model that holds it (the saved view's), or null.
    std::vector<Handle(StepRepr_Representation)> viewModels;
    /// The curve colour of each annotation, by the annotation's name (which
    /// OCCT gives its presentation), as the file gives it; OCCT drops these
    /// colours. A name that annotations of different colours share is left
    /// out.
    std::map<std::string, ModelData_Color> annotationColours;
    /// What the pre-check changed in the file, one line each (colours
    /// clamped into 0..1).
    std::vector<std::string> warnings;
};

} // namespace velmor::internal

#endif
