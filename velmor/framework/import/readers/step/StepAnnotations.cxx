/*
 * Extracts the graphical annotations of a STEP view as polylines. AnnotationsOf lists the view's
 * annotation items, looking one level into annotation planes, and LengthFactorOf gives the scale
 * of the view's length unit. ReadAnnotation then gathers each annotation's styled occurrences and
 * reads their polyline and tessellated-curve geometry into a shared Reading. From that it builds
 * one PMI graphical element, using the first curve colour found. One point that cannot be placed
 * fails the whole annotation with a problem phrase. An annotation with no usable lines gives an
 * empty element and no problem.
 */
#include "StepAnnotations.hxx"

#include "StepColours.hxx"

#include <STEPConstruct_UnitContext.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx.hxx>
#include <StepGeom_Polyline.hxx>
#include <StepRepr_GlobalUnitAssignedContext.hxx>
#include <StepRepr_RepresentationContext.hxx>
#include <StepShape_GeometricSet.hxx>
#include <StepVisual_AnnotationCurveOccurrence.hxx>
#include <StepVisual_AnnotationPlane.hxx>
#include <StepVisual_CoordinatesList.hxx>
#include <StepVisual_CurveStyle.hxx>
#include <StepVisual_DraughtingCallout.hxx>
#include <StepVisual_PresentationStyleAssignment.hxx>
#include <StepVisual_TessellatedAnnotationOccurrence.hxx>
#include <StepVisual_TessellatedCurveSet.hxx>
#include <StepVisual_TessellatedGeometricSet.hxx>
#include <TColgp_HArray1OfXYZ.hxx>
#include <TCollection_HAsciiString.hxx>

#include <cmath>

namespace velmor::internal {

namespace {
using Polyline = ModelData_PMIGraphicalElement::Polyline;

std::string NameOf(const Handle(TCollection_HAsciiString) & name) {
    return name.IsNull() ? std::string() : std::string(name->ToCString());
}

// Called on scaled values, because a large factor can overflow a finite coordinate.
bool IsFinite(const gp_XYZ& p) {
    return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}

/// What an annotation's geometry became, while it is read.
struct Reading {
    // Set by ReadAnnotation from LengthFactorOf before any point is added.
    double factor = 1.0;
    std::vector<Polyline> polylines;
    // Holds the first reason geometry was refused. Once it is set, ReadAnnotation discards
    // everything read for the annotation.
    std::optional<std::string> problem;

    // Appends the scaled point, or records the problem and returns false so that both callers
    // stop. With factor 25.4, (1, 2, 0) becomes (25.4, 50.8, 0).
    bool Add(const gp_XYZ& point, Polyline& polyline) {
        const gp_XYZ scaled = point * factor;
        if (!IsFinite(scaled)) {
            problem = "has geometry that cannot be placed";
            return false;
        }
        polyline.emplace_back(scaled.X(), scaled.Y(), scaled.Z());
        return true;
    }
};

void ReadTessellatedCurves(const StepVisual_TessellatedCurveSet& set, Reading& reading) {
    const Handle(StepVisual_CoordinatesList) list = set.CoordList();
    const Handle(TColgp_HArray1OfXYZ) points = list.IsNull() ? nullptr : list->Points();
    const NCollection_Handle<StepVisual_VectorOfHSequenceOfInteger> curves = set.Curves();
    // A set lacking its coordinate list, point array or curve list adds nothing and is not a
    // problem.
    if (points.IsNull() || curves.IsNull()) {
        return;
    }
    for (StepVisual_VectorOfHSequenceOfInteger::Iterator curve(*curves); curve.More();
         curve.Next()) {
        if (curve.Value().IsNull()) {
            continue;
        }
        Polyline polyline;
        // Each curve is a 1-based list of indices into the shared point array. Every index is
        // checked against the array's bounds, and one bad index ends reading of this set.
        for (int k = 1; k <= curve.Value()->Length(); ++k) {
            const int index = curve.Value()->Value(k);
            if (index < points->Lower() || index > points->Upper()) {
                reading.problem = "has geometry that cannot be placed";
                return;
            }
            if (!reading.Add(points->Value(index), polyline)) {
                return;
            }
        }
        // A curve with fewer than two points draws nothing and is dropped.
        if (polyline.size() >= 2) {
            reading.polylines.push_back(std::move(polyline));
        }
    }
}

void ReadCurve(const Handle(Standard_Transient) & curve, Reading& reading) {
    const Handle(StepGeom_Polyline) line = Handle(StepGeom_Polyline)::DownCast(curve);
    if (line.IsNull()) {
        return; // only polylines: text and arrows come as such, or tessellated
    }
    Polyline polyline;
    for (int k = 1; k <= line->NbPoints(); ++k) {
        const Handle(StepGeom_CartesianPoint) point = line->PointsValue(k);
        // A point with fewer than two coordinates is skipped silently, unlike an out-of-range
        // index, which is a problem.
        if (point.IsNull() || point->NbCoordinates() < 2) {
            continue;
        }
        // A point with only two coordinates lies at z = 0: (3, 4) becomes (3, 4, 0) before
        // scaling.
        const gp_XYZ xyz(point->CoordinatesValue(1), point->CoordinatesValue(2),
                         point->NbCoordinates() > 2 ? point->CoordinatesValue(3) : 0.0);
        if (!reading.Add(xyz, polyline)) {
            return;
        }
    }
    if (polyline.size() >= 2) {
        reading.polylines.push_back(std::move(polyline));
    }
}

/// The geometry a styled annotation occurrence presents.
void ReadOccurrence(const Handle(StepVisual_StyledItem) & occurrence, Reading& reading) {
    // The item may be a tessellated set, a geometric set, or a curve itself; each case is tried in
    // that order.
    const Handle(Standard_Transient) item = occurrence->ItemAP242().Value();
    if (const Handle(StepVisual_TessellatedGeometricSet) set =
            Handle(StepVisual_TessellatedGeometricSet)::DownCast(item);
        !set.IsNull() && !set->Items().IsNull()) {
        for (StepVisual_Array1OfTessellatedItem::Iterator part(*set->Items()); part.More();
             part.Next()) {
            if (const Handle(StepVisual_TessellatedCurveSet) curves =
                    Handle(StepVisual_TessellatedCurveSet)::DownCast(part.Value());
                !curves.IsNull()) {
                ReadTessellatedCurves(*curves, reading);
            }
        }
    } else if (const Handle(StepShape_GeometricSet) geometric =
                   Handle(StepShape_GeometricSet)::DownCast(item);
               !geometric.IsNull()) {
        // Stops at the first problem rather than reading the remaining elements.
        for (int k = 1; k <= geometric->NbElements() && !reading.problem; ++k) {
            ReadCurve(geometric->ElementsValue(k).Value(), reading);
        }
    } else {
        // Anything else is tried as a single curve, and ReadCurve ignores it unless it is a
        // polyline.
        ReadCurve(item, reading);
    }
}

/// The occurrences an annotation is made of.
std::vector<Handle(StepVisual_StyledItem)> OccurrencesOf(const Handle(Standard_Transient) &
                                                         entity) {
    std::vector<Handle(StepVisual_StyledItem)> occurrences;
    if (const Handle(StepVisual_DraughtingCallout) callout =
            Handle(StepVisual_DraughtingCallout)::DownCast(entity);
        !callout.IsNull()) {
        // Only callout contents that are styled items count; all other contents are skipped.
        for (int k = 1; k <= callout->NbContents(); ++k) {
            const Handle(StepVisual_StyledItem) part =
                Handle(StepVisual_StyledItem)::DownCast(callout->ContentsValue(k).Value());
            if (!part.IsNull()) {
                occurrences.push_back(part);
            }
        }
    } else if (const Handle(StepVisual_StyledItem) occurrence =
                   Handle(StepVisual_StyledItem)::DownCast(entity);
               !occurrence.IsNull()) {
        occurrences.push_back(occurrence);
    }
    return occurrences;
}

/// The first curve colour among the occurrence's styles.
std::optional<ModelData_Color> CurveColourOf(const StepVisual_StyledItem& occurrence) {
    // Walks the style assignments and their styles in order and returns the first curve style for
    // which ColourOf yields a colour. Other kinds of style, and curve styles without a usable
    // colour, are passed over.
    for (int i = 1; i <= occurrence.NbStyles(); ++i) {
        const Handle(StepVisual_PresentationStyleAssignment)& assignment =
            occurrence.StylesValue(i);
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

bool IsAnnotation(const Handle(Standard_Transient) & item) {
    // Annotation planes are excluded because AnnotationsOf treats them as containers and reads
    // their elements instead.
    return item->IsKind(STANDARD_TYPE(StepVisual_DraughtingCallout)) ||
           item->IsKind(STANDARD_TYPE(StepVisual_TessellatedAnnotationOccurrence)) ||
           (item->IsKind(STANDARD_TYPE(StepVisual_AnnotationOccurrence)) &&
            !item->IsKind(STANDARD_TYPE(StepVisual_AnnotationPlane)));
}
} // namespace

std::vector<StepAnnotation> AnnotationsOf(const Handle(StepRepr_Representation) & view) {
    std::vector<StepAnnotation> annotations;
    // A null view gives no annotations.
    for (int i = 1; !view.IsNull() && i <= view->NbItems(); ++i) {
        const Handle(StepRepr_RepresentationItem) item = view->ItemsValue(i);
        if (item.IsNull()) {
            continue;
        }
        if (const Handle(StepVisual_AnnotationPlane) plane =
                Handle(StepVisual_AnnotationPlane)::DownCast(item);
            !plane.IsNull()) {
            // Looks only one level deep: a plane inside a plane fails IsAnnotation and is skipped.
            for (int k = 1; k <= plane->NbElements(); ++k) {
                const Handle(StepRepr_RepresentationItem) element =
                    Handle(StepRepr_RepresentationItem)::DownCast(plane->ElementsValue(k).Value());
                if (!element.IsNull() && IsAnnotation(element)) {
                    // The element keeps its own name, not the plane's.
                    annotations.push_back(
                        {NameOf(element->Name()), Handle(Standard_Transient)(element)});
                }
            }
        } else if (IsAnnotation(item)) {
            annotations.push_back({NameOf(item->Name()), Handle(Standard_Transient)(item)});
        }
    }
    return annotations;
}

double LengthFactorOf(const Handle(StepRepr_Representation) & view) {
    const Handle(StepRepr_RepresentationContext) context =
        view.IsNull() ? nullptr : view->ContextOfItems();
    // The context is either a unit context itself or a complex context that includes one. The
    // complex case is checked second, so its unit part replaces the direct cast.
    Handle(StepRepr_GlobalUnitAssignedContext) units =
        Handle(StepRepr_GlobalUnitAssignedContext)::DownCast(context);
    if (const Handle(StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx) complex =
            Handle(StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx)::DownCast(
                context);
        !complex.IsNull()) {
        units = complex->GlobalUnitAssignedContext();
    }
    if (units.IsNull()) {
        return 1.0;
    }
    STEPConstruct_UnitContext unitContext;
    unitContext.ComputeFactors(units);
    const double factor = unitContext.LengthFactor();
    // The length factor is used only when it was computed, is finite and is positive; otherwise
    // 1.0 keeps coordinates as written.
    return unitContext.LengthDone() && std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

ModelData_PMIGraphicalElement ReadAnnotation(const StepAnnotation& annotation, double lengthFactor,
                                             std::optional<std::string>& problem) {
    Reading reading;
    reading.factor = lengthFactor;
    std::optional<ModelData_Color> colour;
    // Occurrences are read in order. The first problem ends the loop, copies its phrase out and
    // returns an empty element, even if earlier occurrences produced lines.
    for (const Handle(StepVisual_StyledItem) & occurrence : OccurrencesOf(annotation.entity)) {
        ReadOccurrence(occurrence, reading);
        if (reading.problem) {
            problem = reading.problem;
            return ModelData_PMIGraphicalElement();
        }
        // The colour of the first occurrence that has one applies to the whole element.
        if (!colour) {
            colour = CurveColourOf(*occurrence);
        }
    }
    // No polylines gives an empty element with problem left untouched, so having nothing to draw
    // is not reported as a failure.
    if (reading.polylines.empty()) {
        return ModelData_PMIGraphicalElement();
    }
    ModelData_PMIGraphicalElement element{Base_UTF16String(annotation.name)};
    if (colour) {
        element.SetColor(*colour);
    }
    for (const Polyline& polyline : reading.polylines) {
        element.AddPolyline(polyline);
    }
    return element;
}

} // namespace velmor::internal
