#include "XdeStyles.hxx"

#include <Quantity_ColorRGBA.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_VisMaterial.hxx>

#include <cmath>
#include <optional>

namespace velmor::internal {

namespace {
/// The colour as the file gave it, or nothing when it is not a colour.
std::optional<ModelData_Color> FileColor(const Quantity_ColorRGBA& color, bool keepAlpha) {
    // OCCT keeps colours in linear RGB; files and our renderer speak sRGB.
    double rgb[3] = {0, 0, 0};
    color.GetRGB().Values(rgb[0], rgb[1], rgb[2], Quantity_TOC_sRGB);
    const double alpha = keepAlpha ? color.Alpha() : 1.0;
    for (double component : {rgb[0], rgb[1], rgb[2], alpha}) {
        if (!std::isfinite(component) || component < -1e-6 || component > 1.0 + 1e-6) {
            return std::nullopt;
        }
    }
    const auto clamp = [](double c) { return static_cast<float>(std::min(1.0, std::max(0.0, c))); };
    return ModelData_Color(clamp(rgb[0]), clamp(rgb[1]), clamp(rgb[2]), clamp(alpha));
}
} // namespace

XdeStyles::XdeStyles(const Handle(TDocStd_Document) & doc, bool colors,
                     std::vector<std::string>& warnings)
    : myColors(XCAFDoc_DocumentTool::ColorTool(doc->Main())),
      myMaterials(XCAFDoc_DocumentTool::VisMaterialTool(doc->Main())), myColorsWanted(colors),
      myWarnings(warnings) {}

ModelData_Appearance XdeStyles::Of(const TDF_Label& label, const std::string& what) const {
    ModelData_Appearance appearance;
    if (!myColorsWanted) {
        return appearance;
    }
    const auto set = [&](const Quantity_ColorRGBA& given, bool keepAlpha, bool surface,
                         bool curve) {
        const std::optional<ModelData_Color> color = FileColor(given, keepAlpha);
        if (!color) {
            myWarnings.push_back("the colour of " + what + " is malformed and is skipped");
            return;
        }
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
    if (myColors->GetColor(label, XCAFDoc_ColorGen, color)) {
        set(color, true, true, true);
    }
    if (myColors->GetColor(label, XCAFDoc_ColorSurf, color)) {
        set(color, true, true, false);
    }
    if (myColors->GetColor(label, XCAFDoc_ColorCurv, color)) {
        set(color, true, false, true);
    }
    if (appearance.HasSurfaceColor() || myMaterials.IsNull()) {
        return appearance;
    }
    const Handle(XCAFDoc_VisMaterial) material = myMaterials->GetShapeMaterial(label);
    if (!material.IsNull() && !material->IsEmpty()) {
        set(material->BaseColor(), material->AlphaMode() != Graphic3d_AlphaMode_Opaque, true,
            false);
    }
    return appearance;
}

} // namespace velmor::internal
