/*
 * Walks the parsed STEP model before OCCT translates it, filling StepFacts. With colours, each RGB
 * colour and surface transparency is judged by ModelData_ColorRule and rewritten in place: to NaN
 * when unreadable, or clamped with a warning when out of range. OCCT's later translation then
 * reads the rewritten values. With PMI, a first pass maps each camera to the draughting model that
 * lists it. The main pass then records, per camera in file order, its view model and its defect,
 * and collects annotation curve colours by name through AnnotationColours.
 */
#include "StepPreflight.hxx"

#include "StepColours.hxx"

#include <Interface_Check.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_Direction.hxx>
#include <StepVisual_AnnotationOccurrence.hxx>
#include <StepVisual_CameraModelD3.hxx>
#include <StepVisual_ColourRgb.hxx>
#include <StepVisual_CurveStyle.hxx>
#include <StepVisual_DraughtingCallout.hxx>
#include <StepVisual_DraughtingModel.hxx>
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

#include <velmor/ModelData_ColorRule.hxx>

#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <unordered_map>

namespace velmor::internal {

namespace {
/// True when the parser could not read an entity's parameters as the
/// schema says (a colour component spelt as text, or missing).
bool HasSyntaxFail(const Interface_InterfaceModel& model, int number) {
    // true asks for the syntactic check, the one the parser fills while reading an entity's
    // parameters.
    const Handle(Interface_Check)& check = model.Check(number, true);
    return !check.IsNull() && check->HasFailed();
}

/// value in the shortest spelling that reads back as it.
std::string NumberText(double value) {
    // 32 characters hold any double's shortest form; the longest forms, such as
    // -2.2250738585072014e-308, take 24.
    char text[32];
    const std::to_chars_result end = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, end.ptr);
}

/// The direction's ratios, or nothing when they are not three finite
/// numbers of some length.
std::optional<gp_XYZ> VectorOf(const Handle(StepGeom_Direction) & direction) {
    if (direction.IsNull() || direction->NbDirectionRatios() != 3) {
        return std::nullopt;
    }
    const gp_XYZ v(direction->DirectionRatiosValue(1), direction->DirectionRatiosValue(2),
                   direction->DirectionRatiosValue(3));
    // A zero vector such as (0, 0, 0) has no direction to normalise. The 1e-12 bound also rejects
    // lengths too small to normalise.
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
    // Without an axis, the view direction is +Z, the STEP default for an axis2_placement_3d.
    std::optional<gp_XYZ> view = gp_XYZ(0, 0, 1);
    if (system->HasAxis()) {
        view = VectorOf(system->Axis());
        if (!view) {
            return std::string("its view direction is zero");
        }
    }
    // Without a reference direction there is no up direction that could be zero or parallel, so
    // the camera has no defect.
    if (!system->HasRefDirection()) {
        return std::nullopt;
    }
    const std::optional<gp_XYZ> reference = VectorOf(system->RefDirection());
    if (!reference) {
        return std::string("its up direction is zero");
    }
    // Both vectors are unit length, so the cross product's length is the sine of their angle.
    // Below 1e-9 they are parallel or opposite: view (0, 0, 1) with up (0, 0, -2) is caught.
    if (view->Crossed(*reference).Modulus() < 1e-9) {
        return std::string("its up direction is parallel to its view direction");
    }
    return std::nullopt;
}
/// The first curve colour among the item's styles.
std::optional<ModelData_Color> CurveColourOf(const Handle(StepVisual_StyledItem) & item) {
    // Assignments and their styles are searched in order, with 1-based OCCT indices. The first
    // curve style whose colour ColourOf resolves wins, so a pre-defined colour of unknown name is
    // passed over for a later one. A null item gives nothing.
    for (int i = 1; !item.IsNull() && i <= item->NbStyles(); ++i) {
        const Handle(StepVisual_PresentationStyleAssignment)& assignment = item->StylesValue(i);
        for (int k = 1; !assignment.IsNull() && k <= assignment->NbStyles(); ++k) {
            const Handle(StepVisual_CurveStyle) style = assignment->StylesValue(k).CurveStyle();
            if (!style.IsNull()) {
                if (std::optional<ModelData_Color> colour = ColourOf(style->CurveColour()).color) {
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
        // Notes without a name or colour are ignored. They neither add a colour nor make a name
        // ambiguous.
        if (name.IsNull() || !colour) {
            return;
        }
        const std::string key = name->ToCString();
        // Once ambiguous, a name stays out, even if later annotations agree with one of its
        // colours.
        if (myAmbiguous.count(key) > 0) {
            return;
        }
        const auto [known, added] = myColours.emplace(key, *colour);
        // A repeat of the same colour keeps the entry. A different one, such as red then blue
        // under one name, removes the entry and marks the name ambiguous.
        if (!added && known->second != *colour) {
            myColours.erase(known);
            myAmbiguous.insert(key);
        }
    }
    // Moves the map out and leaves the collector's map moved-from, so call it after the last Note.
    std::map<std::string, ModelData_Color> Take() { return std::move(myColours); }

private:
    std::map<std::string, ModelData_Color> myColours;
    std::set<std::string> myAmbiguous;
};

/// "#507": how warnings name an entity of the file.
std::string LabelOf(const Interface_InterfaceModel& model,
                    const Handle(Standard_Transient) & entity) {
    // Only a StepData_StepModel knows the file's entity numbers. For another model, or an entity
    // it gives no positive number, the label reads "without a number".
    const auto* step = dynamic_cast<const StepData_StepModel*>(&model);
    const int label = step != nullptr ? step->IdentLabel(entity) : 0;
    return label > 0 ? "#" + std::to_string(label) : std::string("without a number");
}

/// The framework's colour rule on an RGB colour of the file, before OCCT
/// sees it: one that is not a number (or not given as one) becomes "not a
/// number" throughout, which XdeStyles skips with a warning naming what it
/// colours (OCCT would read a missing or misspelt component as 0, and stop
/// translating on a negative one); one outside 0..1 is clamped here with a
/// warning (OCCT would scale it down by its largest component).
void ApplyColourRule(StepVisual_ColourRgb& rgb, bool syntaxFailed, const std::string& label,
                     std::vector<std::string>& warnings) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // A parameter the parser failed on is judged as NaN, whatever value OCCT stored for it, so it
    // cannot pass as 0.
    const ModelData_ColorRule::FileColor judged =
        syntaxFailed ? ModelData_ColorRule::FromFile(notANumber, notANumber, notANumber)
                     : ModelData_ColorRule::FromFile(rgb.Red(), rgb.Green(), rgb.Blue());
    // No colour means the rule rejected it. All three components become NaN so that later code can
    // recognise and skip it.
    if (!judged.color) {
        rgb.SetRed(notANumber);
        rgb.SetGreen(notANumber);
        rgb.SetBlue(notANumber);
        return;
    }
    // A problem alongside a colour means the rule clamped it, and the clamped components are
    // written back. Per component, 1.2 becomes 1 and -0.1 becomes 0.
    if (!judged.problem.empty()) {
        warnings.push_back("colour " + label + " of the file " + judged.problem);
        rgb.SetRed(judged.color->R());
        rgb.SetGreen(judged.color->G());
        rgb.SetBlue(judged.color->B());
    }
}

/// The same rule on a transparency (1 - alpha).
void ApplyColourRule(StepVisual_SurfaceStyleTransparent& transparent, bool syntaxFailed,
                     const std::string& label, std::vector<std::string>& warnings) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double value = syntaxFailed ? notANumber : transparent.Transparency();
    // The colour rule is reused by passing black with the transparency as the fourth component, so
    // only that value decides the outcome.
    const ModelData_ColorRule::FileColor judged = ModelData_ColorRule::FromFile(0, 0, 0, value);
    if (!judged.color) {
        transparent.SetTransparency(notANumber);
        return;
    }
    if (!judged.problem.empty()) {
        // The judged fourth component is the clamped transparency; 1.5, for example, is written
        // back as 1.
        const double clamped = judged.color->A();
        warnings.push_back("transparency " + label + " of the file, " + NumberText(value) +
                           ", lies outside 0..1 and is clamped to " + NumberText(clamped));
        transparent.SetTransparency(clamped);
    }
}
/// The draughting model (saved view) that holds each camera.
std::unordered_map<const Standard_Transient*, Handle(StepRepr_Representation)>
ViewModelsByCamera(const Interface_InterfaceModel& model) {
    // Built over the whole model before the main pass, so a camera finds its model whatever their
    // order in the file.
    std::unordered_map<const Standard_Transient*, Handle(StepRepr_Representation)> views;
    const Handle(Standard_Type)& modelType = STANDARD_TYPE(StepVisual_DraughtingModel);
    const Handle(Standard_Type)& cameraType = STANDARD_TYPE(StepVisual_CameraModelD3);
    for (int i = 1; i <= model.NbEntities(); ++i) {
        const Handle(Standard_Transient)& entity = model.Value(i);
        if (!entity->IsKind(modelType)) {
            continue;
        }
        const Handle(StepRepr_Representation) view =
            Handle(StepRepr_Representation)::DownCast(entity);
        for (int k = 1; k <= view->NbItems(); ++k) {
            const Handle(StepRepr_RepresentationItem) item = view->ItemsValue(k);
            if (!item.IsNull() && item->IsKind(cameraType)) {
                // Keyed by the camera's address. emplace keeps the first draughting model when two
                // list the same camera.
                views.emplace(item.get(), view);
            }
        }
    }
    return views;
}
} // namespace

StepFacts StepPreflight(const Handle(Interface_InterfaceModel) & model, bool colours, bool pmi) {
    StepFacts facts;
    // A null model, or neither extra asked for, gives empty facts, with no entity touched.
    if (model.IsNull() || (!colours && !pmi)) {
        return facts;
    }
    AnnotationColours annotations;
    // Without PMI the map stays empty, since no camera is looked up.
    const std::unordered_map<const Standard_Transient*, Handle(StepRepr_Representation)> views =
        pmi ? ViewModelsByCamera(*model)
            : std::unordered_map<const Standard_Transient*, Handle(StepRepr_Representation)>();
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
    // Entities are numbered from 1 in file order. cameraDefects and viewModels keep that order,
    // which pairs them with OCCT's saved views.
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(Standard_Transient)& entity = model->Value(i);
        const Handle(Standard_Type)& type = entity->DynamicType();
        // Exact type comparison, so a subtype of these two colour types is not judged here.
        if (colours && type == rgbType) {
            ApplyColourRule(static_cast<StepVisual_ColourRgb&>(*entity), HasSyntaxFail(*model, i),
                            LabelOf(*model, entity), facts.warnings);
        } else if (colours && type == transparentType) {
            ApplyColourRule(static_cast<StepVisual_SurfaceStyleTransparent&>(*entity),
                            HasSyntaxFail(*model, i), LabelOf(*model, entity), facts.warnings);
        } else if (!pmi) {
            continue;
        } else if (type->SubType(cameraType)) {
            const auto view = views.find(entity.get());
            facts.viewModels.push_back(view != views.end() ? view->second : nullptr);
            facts.cameraDefects.push_back(
                DefectOf(static_cast<StepVisual_CameraModelD3&>(*entity)));
        } else if (type->SubType(annotationType) || type->SubType(tessellatedType)) {
            const auto& item = static_cast<StepVisual_StyledItem&>(*entity);
            // An OCCT handle keeps its count inside the object, so wrapping the raw pointer shares
            // the entity's existing count.
            annotations.Note(item.Name(), CurveColourOf(Handle(StepVisual_StyledItem)(&item)));
        } else if (type->SubType(calloutType)) {
            const auto& callout = static_cast<StepVisual_DraughtingCallout&>(*entity);
            std::optional<ModelData_Color> colour;
            // The callout takes the first colour its contents give, content by content. A content
            // that is not a styled item downcasts to null, which CurveColourOf treats as
            // colourless.
            for (int k = 1; k <= callout.NbContents() && !colour; ++k) {
                colour = CurveColourOf(
                    Handle(StepVisual_StyledItem)::DownCast(callout.ContentsValue(k).Value()));
            }
            annotations.Note(callout.Name(), colour);
        }
    }
    // Names that ended ambiguous are already out of the map taken here.
    facts.annotationColours = annotations.Take();
    return facts;
}

} // namespace velmor::internal
