/*
 * Turns a STEP colour entity into the framework's FileColor. An RGB colour is passed to
 * ModelData_ColorRule::FromFile. A pre-defined colour is looked up by its lowercased name in a
 * fixed table of eight names. Anything else gives an empty result.
 */
#include "StepColours.hxx"

#include <StepVisual_ColourRgb.hxx>
#include <StepVisual_PreDefinedColour.hxx>
#include <StepVisual_PreDefinedItem.hxx>
#include <TCollection_HAsciiString.hxx>

#include <cctype>
#include <map>
#include <string>

namespace velmor::internal {

namespace {
/// Colours named by the drafting standard's pre-defined colours.
std::optional<ModelData_Color> PreDefinedColour(std::string name) {
    // Lowercased so that names match the table whatever their case: "Red" and "RED" both find red.
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::map<std::string, ModelData_Color> theColours = {
        {"black", {0, 0, 0}}, {"white", {1, 1, 1}},  {"red", {1, 0, 0}},     {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},  {"yellow", {1, 1, 0}}, {"magenta", {1, 0, 1}}, {"cyan", {0, 1, 1}},
    };
    const auto found = theColours.find(name);
    return found == theColours.end() ? std::nullopt : std::optional(found->second);
}
} // namespace

ModelData_ColorRule::FileColor ColourOf(const Handle(StepVisual_Colour) & colour) {
    if (const Handle(StepVisual_ColourRgb) rgb = Handle(StepVisual_ColourRgb)::DownCast(colour);
        !rgb.IsNull()) {
        return ModelData_ColorRule::FromFile(rgb->Red(), rgb->Green(), rgb->Blue());
    }
    // Left default-constructed when the entity is not pre-defined, when any handle on the way to
    // its name is null, or when the name is not in the table.
    ModelData_ColorRule::FileColor result;
    const Handle(StepVisual_PreDefinedColour) named =
        Handle(StepVisual_PreDefinedColour)::DownCast(colour);
    if (!named.IsNull() && !named->GetPreDefinedItem().IsNull() &&
        !named->GetPreDefinedItem()->Name().IsNull()) {
        result.color = PreDefinedColour(named->GetPreDefinedItem()->Name()->ToCString());
    }
    return result;
}

} // namespace velmor::internal
