#include "StepPreflight.hxx"

#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_Direction.hxx>
#include <StepVisual_AnnotationOccurrence.hxx>
#include <StepVisual_CameraModelD3.hxx>
#include <StepVisual_ColourRgb.hxx>
#include <StepVisual_CurveStyle.hxx>
#include <StepVisual_DraughtingCallout.hxx>
#include <StepVisual_HArray1OfDraughtingCalloutElement.hxx>
#include <StepVisual_HArray1OfPresentationStyleAssignment.hxx>
#include <StepVisual_HArray1OfPresentationStyleSelect.hxx>
#include <StepVisual_PreDefinedColour.hxx>
#include <StepVisual_PreDefinedItem.hxx>
#include <StepVisual_PresentationStyleAssignment.hxx>
#include <StepVisual_StyledItem.hxx>
#include <StepVisual_SurfaceStyleTransparent.hxx>
#include <StepVisual_TessellatedAnnotationOccurrence.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TCollection_HAsciiString.hxx>
#include <gp_XYZ.hxx>

#include <cctype>
#include <cmath>
#include <limits>
#include <set>

namespace velmor::internal {

namespace {
/// The direction's ratios, or nothing when they are not three finite
/// numbers of some length.
std::optional<gp_XYZ> VectorOf(const Handle(StepGeom_Direction) & direction) {
    if (direction.IsNull() || direction->NbDirectionRatios() != 3) {
        return std::nullopt;
    }
    const gp_XYZ v(direction->DirectionRatiosValue(1), direction->DirectionRatiosValue(2),
                   direction->DirectionRatiosValue(3));
    if (!std::isfinite(v.X()) || !std::isfinite(v.Y()) || !std::isfinite(v.Z()) ||
        v.Modulus() < 1e-12) {
        return std::nullopt;
    }
    return v.Normalized();
}

std::optional<std::string> DefectOf(const StepVisual_CameraModelD3& camera) {
    const Handle(StepGeom_Axis2Placement3d) system = camera.ViewReferenceSystem();
    if (system.IsNull()) {
        return std::string("it has no view reference system");
    }
    std::optional<gp_XYZ> view = gp_XYZ(0, 0, 1);
    if (system->HasAxis()) {
        view = VectorOf(system->Axis());
        if (!view) {
            return std::string("its view direction is zero");
        }
    }
    if (!system->HasRefDirection()) {
        return std::nullopt;
    }
    const std::optional<gp_XYZ> reference = VectorOf(system->RefDirection());
    if (!reference) {
        return std::string("its up direction is zero");
    }
    if (view->Crossed(*reference).Modulus() < 1e-9) {
        return std::string("its up direction is parallel to its view direction");
    }
    return std::nullopt;
}
/// Colours named by the drafting standard's pre-defined colours.
std::optional<ModelData_Color> PreDefinedColour(std::string name) {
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

std::optional<ModelData_Color> ColourOf(const Handle(StepVisual_Colour) & colour) {
    if (const Handle(StepVisual_ColourRgb) rgb = Handle(StepVisual_ColourRgb)::DownCast(colour);
        !rgb.IsNull()) {
        const double values[3] = {rgb->Red(), rgb->Green(), rgb->Blue()};
        for (double value : values) {
            if (!std::isfinite(value) || value < 0.0 || value > 1.0) {
                return std::nullopt;
            }
        }
        return ModelData_Color(float(values[0]), float(values[1]), float(values[2]));
    }
    const Handle(StepVisual_PreDefinedColour) named =
        Handle(StepVisual_PreDefinedColour)::DownCast(colour);
    if (!named.IsNull() && !named->GetPreDefinedItem().IsNull() &&
        !named->GetPreDefinedItem()->Name().IsNull()) {
        return PreDefinedColour(named->GetPreDefinedItem()->Name()->ToCString());
    }
    return std::nullopt;
}

/// The first curve colour among the item's styles.
std::optional<ModelData_Color> CurveColourOf(const Handle(StepVisual_StyledItem) & item) {
    for (int i = 1; !item.IsNull() && i <= item->NbStyles(); ++i) {
        const Handle(StepVisual_PresentationStyleAssignment)& assignment = item->StylesValue(i);
        for (int k = 1; !assignment.IsNull() && k <= assignment->NbStyles(); ++k) {
            const Handle(StepVisual_CurveStyle) style = assignment->StylesValue(k).CurveStyle();
            if (!style.IsNull()) {
                if (std::optional<ModelData_Color> colour = ColourOf(style->CurveColour())) {
                    return colour;
                }
            }
        }
    }
    return std::nullopt;
}

/// Collects annotation colours by name. A name given to annotations of
/// different colours is dropped: nothing tells which colour it means.
class AnnotationColours {
public:
    void Note(const Handle(TCollection_HAsciiString) & name,
              const std::optional<ModelData_Color>& colour) {
        if (name.IsNull() || !colour) {
            return;
        }
        const std::string key = name->ToCString();
        if (myAmbiguous.count(key) > 0) {
            return;
        }
        const auto [known, added] = myColours.emplace(key, *colour);
        if (!added && known->second != *colour) {
            myColours.erase(known);
            myAmbiguous.insert(key);
        }
    }
    std::map<std::string, ModelData_Color> Take() { return std::move(myColours); }

private:
    std::map<std::string, ModelData_Color> myColours;
    std::set<std::string> myAmbiguous;
};

void Neutralise(StepVisual_ColourRgb& rgb) {
    const auto isBad = [](double value) { return !std::isfinite(value) || value < 0.0; };
    if (isBad(rgb.Red()) || isBad(rgb.Green()) || isBad(rgb.Blue())) {
        const double notANumber = std::numeric_limits<double>::quiet_NaN();
        rgb.SetRed(notANumber);
        rgb.SetGreen(notANumber);
        rgb.SetBlue(notANumber);
    }
}

void Neutralise(StepVisual_SurfaceStyleTransparent& transparent) {
    const double value = transparent.Transparency();
    if (!std::isfinite(value) || value < 0.0 || value > 1.0) {
        transparent.SetTransparency(std::numeric_limits<double>::quiet_NaN());
    }
}
} // namespace

StepFacts StepPreflight(const Handle(Interface_InterfaceModel) & model, bool colours, bool pmi) {
    StepFacts facts;
    if (model.IsNull() || (!colours && !pmi)) {
        return facts;
    }
    AnnotationColours annotations;
    // Most entities are geometry and topology: compare their type with the
    // few wanted ones before any cast.
    const Handle(Standard_Type)& rgbType = STANDARD_TYPE(StepVisual_ColourRgb);
    const Handle(Standard_Type)& transparentType =
        STANDARD_TYPE(StepVisual_SurfaceStyleTransparent);
    const Handle(Standard_Type)& cameraType = STANDARD_TYPE(StepVisual_CameraModelD3);
    const Handle(Standard_Type)& annotationType = STANDARD_TYPE(StepVisual_AnnotationOccurrence);
    const Handle(Standard_Type)& tessellatedType =
        STANDARD_TYPE(StepVisual_TessellatedAnnotationOccurrence);
    const Handle(Standard_Type)& calloutType = STANDARD_TYPE(StepVisual_DraughtingCallout);
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(Standard_Transient)& entity = model->Value(i);
        const Handle(Standard_Type)& type = entity->DynamicType();
        if (colours && type == rgbType) {
            Neutralise(static_cast<StepVisual_ColourRgb&>(*entity));
        } else if (colours && type == transparentType) {
            Neutralise(static_cast<StepVisual_SurfaceStyleTransparent&>(*entity));
        } else if (!pmi) {
            continue;
        } else if (type->SubType(cameraType)) {
            facts.cameraDefects.push_back(
                DefectOf(static_cast<StepVisual_CameraModelD3&>(*entity)));
        } else if (type->SubType(annotationType) || type->SubType(tessellatedType)) {
            const auto& item = static_cast<StepVisual_StyledItem&>(*entity);
            annotations.Note(item.Name(), CurveColourOf(Handle(StepVisual_StyledItem)(&item)));
        } else if (type->SubType(calloutType)) {
            const auto& callout = static_cast<StepVisual_DraughtingCallout&>(*entity);
            std::optional<ModelData_Color> colour;
            for (int k = 1; k <= callout.NbContents() && !colour; ++k) {
                colour = CurveColourOf(
                    Handle(StepVisual_StyledItem)::DownCast(callout.ContentsValue(k).Value()));
            }
            annotations.Note(callout.Name(), colour);
        }
    }
    facts.annotationColours = annotations.Take();
    return facts;
}

} // namespace velmor::internal
