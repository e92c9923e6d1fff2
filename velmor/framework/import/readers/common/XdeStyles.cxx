/*
 * Builds one label's framework appearance from its colour-tool colours and visual material.
 * Colours are converted from OCCT's linear RGB to sRGB and passed through ModelData_ColorRule. Of
 * reads the generic, surface and curve colours in that order, each overwriting the channels it
 * sets. Only when no surface colour results does it fall back to the material's base colour.
 * Warnings go to the vector handed to the constructor, which must outlive this object.
 */
#include "XdeStyles.hxx"

#include <Quantity_ColorRGBA.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_VisMaterial.hxx>

#include <velmor/ModelData_ColorRule.hxx>

namespace velmor::internal {

namespace {
/// Within this of 0..1 a component is taken as in range: the conversions
/// between linear RGB and sRGB move exact edges by a rounding error.
constexpr double theRoundingError = 1e-6;

// For example, 1.0000004 becomes 1.0 and -5e-7 becomes 0.0. Values such as 1.01 or -0.01 pass
// through unchanged, so the colour rule clamps them and warns.
double SnappedToRange(double component) {
    if (component < 0.0 && component >= -theRoundingError) {
        return 0.0;
    }
    if (component > 1.0 && component <= 1.0 + theRoundingError) {
        return 1.0;
    }
    return component;
}

/// The colour as the file gave it, judged by the framework's colour rule.
ModelData_ColorRule::FileColor FileColor(const Quantity_ColorRGBA& color, bool keepAlpha) {
    // OCCT keeps colours in linear RGB; files and our renderer speak sRGB.
    double rgb[3] = {0, 0, 0};
    color.GetRGB().Values(rgb[0], rgb[1], rgb[2], Quantity_TOC_sRGB);
    // Without keepAlpha the colour is taken as fully opaque.
    const double alpha = keepAlpha ? color.Alpha() : 1.0;
    return ModelData_ColorRule::FromFile(SnappedToRange(rgb[0]), SnappedToRange(rgb[1]),
                                         SnappedToRange(rgb[2]), SnappedToRange(alpha));
}
} // namespace

XdeStyles::XdeStyles(const Handle(TDocStd_Document) & doc, bool colors,
                     std::vector<std::string>& warnings)
    : myColors(XCAFDoc_DocumentTool::ColorTool(doc->Main())),
      myMaterials(XCAFDoc_DocumentTool::VisMaterialTool(doc->Main())), myColorsWanted(colors),
      myWarnings(warnings) {}

ModelData_Appearance XdeStyles::Of(const TDF_Label& label, const std::string& what) const {
    ModelData_Appearance appearance;
    // With colours off, every label gets a null appearance.
    if (!myColorsWanted) {
        return appearance;
    }
    const auto set = [&](const Quantity_ColorRGBA& given, bool keepAlpha, bool surface,
                         bool curve) {
        const ModelData_ColorRule::FileColor judged = FileColor(given, keepAlpha);
        if (!judged.problem.empty()) {
            myWarnings.push_back("the colour of " + what + " " + judged.problem);
        }
        if (!judged.color) {
            return;
        }
        const std::optional<ModelData_Color>& color = judged.color;
        // The appearance is created only when a colour passes the rule. A colour the rule leaves
        // out still adds its warning.
        if (appearance.IsNull()) {
            appearance = ModelData_Appearance(Base_PublicObject::initialized);
        }
        if (surface) {
            appearance.SetSurfaceColor(*color);
        }
        if (curve) {
            appearance.SetCurveColor(*color);
        }
    };
    Quantity_ColorRGBA color;
    // Later reads override earlier ones: a generic red and a surface blue give a blue surface and
    // a red curve.
    if (myColors->GetColor(label, XCAFDoc_ColorGen, color)) {
        set(color, true, true, true);
    }
    if (myColors->GetColor(label, XCAFDoc_ColorSurf, color)) {
        set(color, true, true, false);
    }
    if (myColors->GetColor(label, XCAFDoc_ColorCurv, color)) {
        set(color, true, false, true);
    }
    // myMaterials is null when the document has no material tool.
    if (appearance.HasSurfaceColor() || myMaterials.IsNull()) {
        return appearance;
    }
    const Handle(XCAFDoc_VisMaterial) material = myMaterials->GetShapeMaterial(label);
    // Alpha is kept only when the material is not opaque, and the material sets the surface colour
    // only.
    if (!material.IsNull() && !material->IsEmpty()) {
        set(material->BaseColor(), material->AlphaMode() != Graphic3d_AlphaMode_Opaque, true,
            false);
    }
    return appearance;
}

} // namespace velmor::internal
