// Colours of an XDE document as framework appearances.
#ifndef VELMOR_IMPORT_XDESTYLES_HXX
#define VELMOR_IMPORT_XDESTYLES_HXX

#include <velmor/ModelData_Appearance.hxx>

#include <TDocStd_Document.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_VisMaterialTool.hxx>

#include <string>
#include <vector>

namespace velmor::internal {

/// Reads the style of a label: the colour tool's generic colour (surfaces
/// and curves), surface and curve colours with their alpha, and, for
/// surfaces without a colour, the base colour of a visual material (glTF,
/// OBJ). Colours come back as the file gave them (sRGB), judged by the
/// framework's rule (ModelData_ColorRule): one that is not a number is left
/// out, one outside 0..1 clamped, each with a warning.
class XdeStyles {
public:
    /// Without colors, every label's appearance is null.
    XdeStyles(const Handle(TDocStd_Document) & doc, bool colors,
              std::vector<std::string>& warnings);

    /// The label's appearance (null when it sets no colour); `what` names
    /// the label in warnings, e.g. "part \"Bolt\"".
    ModelData_Appearance Of(const TDF_Label& label, const std::string& what) const;

private:
    Handle(XCAFDoc_ColorTool) myColors;
    Handle(XCAFDoc_VisMaterialTool) myMaterials;
    bool myColorsWanted;
    std::vector<std::string>& myWarnings;
};

} // namespace velmor::internal

#endif
