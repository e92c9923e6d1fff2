/*
 * Turns the saved views of an XDE document into a PMI table of cameras and polyline annotation
 * elements. ReadSavedViews walks the view labels in order, using each label's position as the
 * index into the placements callback, facts.cameraDefects and facts.viewModels. For each view it
 * builds the camera from the first placement and turns each linked GD&T label's presentation into
 * an element through PresentationOf, PolylineOf and ElementOf, caching elements per label across
 * views. It then adds annotations read straight from the view's draughting model. Each element is
 * copied once per placement by Placed, and copies lying far outside the model box are dropped with
 * a warning.
 */
#include "XdePmi.hxx"

#include "StepAnnotations.hxx"

#include <velmor/ModelData_PMICamera.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>
#include <velmor/ModelData_PMISavedView.hxx>

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom_BSplineCurve.hxx>
#include <NCollection_DataMap.hxx>
#include <Poly_Polygon3D.hxx>
#include <Precision.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_LabelMapHasher.hxx>
#include <TDF_LabelSequence.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <XCAFDimTolObjects_DatumObject.hxx>
#include <XCAFDimTolObjects_DimensionObject.hxx>
#include <XCAFDimTolObjects_GeomToleranceObject.hxx>
#include <XCAFDoc_Datum.hxx>
#include <XCAFDoc_Dimension.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GeomTolerance.hxx>
#include <XCAFDoc_View.hxx>
#include <XCAFDoc_ViewTool.hxx>
#include <XCAFView_Object.hxx>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace velmor::internal {

namespace {

// A null string gives an empty name, so unnamed views and presentations print and compare as
// empty.
Base_UTF16String TextOf(const Handle(TCollection_HAsciiString) & text) {
    return text.IsNull() ? Base_UTF16String() : Base_UTF16String(text->ToCString());
}

bool IsFinite(const gp_XYZ& p) {
    return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}

/// The presentation of a dimension, tolerance or datum label (null when it
/// has none) and its name.
TopoDS_Shape PresentationOf(const TDF_Label& label, Handle(TCollection_HAsciiString) & name) {
    // The order is dimension, then tolerance, then datum: the first attribute with an object
    // decides. name is written only then, and is left as it was when the label has none of them.
    Handle(XCAFDoc_Dimension) dimension;
    if (label.FindAttribute(XCAFDoc_Dimension::GetID(), dimension) &&
        !dimension->GetObject().IsNull()) {
        name = dimension->GetObject()->GetPresentationName();
        return dimension->GetObject()->GetPresentation();
    }
    Handle(XCAFDoc_GeomTolerance) tolerance;
    if (label.FindAttribute(XCAFDoc_GeomTolerance::GetID(), tolerance) &&
        !tolerance->GetObject().IsNull()) {
        name = tolerance->GetObject()->GetPresentationName();
        return tolerance->GetObject()->GetPresentation();
    }
    Handle(XCAFDoc_Datum) datum;
    if (label.FindAttribute(XCAFDoc_Datum::GetID(), datum) && !datum->GetObject().IsNull()) {
        name = datum->GetObject()->GetPresentationName();
        return datum->GetObject()->GetPresentation();
    }
    return TopoDS_Shape();
}

/// The edge as a polyline: its own polygon, else its curve discretised.
/// Nothing when the edge has no geometry; a point that is not finite makes
/// the whole edge unusable (nullopt).
std::optional<ModelData_PMIGraphicalElement::Polyline> PolylineOf(const TopoDS_Edge& edge) {
    ModelData_PMIGraphicalElement::Polyline polyline;
    // add keeps the point even when it is not finite and reports this through its result; callers
    // return nullopt as soon as it is false.
    const auto add = [&polyline](const gp_Pnt& p) {
        polyline.emplace_back(p.X(), p.Y(), p.Z());
        return IsFinite(p.XYZ());
    };
    TopLoc_Location location;
    // A stored polygon is used as it is, moved by the location BRep_Tool returns with it.
    if (const Handle(Poly_Polygon3D) polygon = BRep_Tool::Polygon3D(edge, location);
        !polygon.IsNull()) {
        for (int i = 1; i <= polygon->NbNodes(); ++i) {
            if (!add(polygon->Nodes().Value(i).Transformed(location.Transformation()))) {
                return std::nullopt;
            }
        }
        return polyline;
    }
    // An edge without a curve yields an empty polyline rather than nullopt. ElementOf then drops
    // it for having fewer than two points.
    if (!BRep_Tool::IsGeometric(edge)) {
        return polyline;
    }
    BRepAdaptor_Curve curve(edge);
    // Unbounded parameters, as on an infinite line, give no usable end points, so the edge is
    // refused.
    if (!std::isfinite(curve.FirstParameter()) || !std::isfinite(curve.LastParameter()) ||
        Precision::IsInfinite(curve.FirstParameter()) ||
        Precision::IsInfinite(curve.LastParameter())) {
        return std::nullopt;
    }
    const gp_Pnt first = curve.Value(curve.FirstParameter());
    const gp_Pnt last = curve.Value(curve.LastParameter());
    if (!IsFinite(first.XYZ()) || !IsFinite(last.XYZ())) {
        return std::nullopt;
    }
    // A straight segment needs only its ends. They were checked finite above, so add's result is
    // not needed here.
    if (curve.GetType() == GeomAbs_Line) {
        add(first);
        add(last);
        return polyline;
    }
    // Polylines arrive as B-splines of degree 1: their knots are the corners.
    if (curve.GetType() == GeomAbs_BSplineCurve && curve.Degree() == 1) {
        const Handle(Geom_BSplineCurve) spline = curve.BSpline();
        for (int k = 1; k <= spline->NbKnots(); ++k) {
            const double u = spline->Knot(k);
            // The 1e-12 margin keeps knots that lie on the ends despite rounding. Knots outside a
            // trimmed range are skipped.
            if (u >= curve.FirstParameter() - 1e-12 && u <= curve.LastParameter() + 1e-12 &&
                !add(curve.Value(u))) {
                return std::nullopt;
            }
        }
        return polyline;
    }
    // Other curves are sampled with an angular step of 0.2 and a sag of 1% of the chord between
    // the ends: ends 50 apart give 0.5. A closed curve has a chord of 0, so it falls to the 1e-3
    // floor, giving a sag of 1e-5.
    const double size = std::max(first.Distance(last), 1e-3);
    GCPnts_TangentialDeflection points(curve, 0.2, 0.01 * size);
    for (int i = 1; i <= points.NbPoints(); ++i) {
        if (!add(points.Value(i))) {
            return std::nullopt;
        }
    }
    return polyline;
}

/// The presentation's edges as an element; nullopt with a warning when its
/// geometry cannot be placed, a null element when there is nothing to draw.
ModelData_PMIGraphicalElement ElementOf(const TDF_Label& label, const std::string& viewName,
                                        const std::map<std::string, ModelData_Color>& colours,
                                        std::vector<std::string>& warnings) {
    Handle(TCollection_HAsciiString) presentationName;
    // A label without a presentation yields a null element and no warning.
    const TopoDS_Shape presentation = PresentationOf(label, presentationName);
    if (presentation.IsNull()) {
        return ModelData_PMIGraphicalElement();
    }
    const Base_UTF16String name = TextOf(presentationName);
    ModelData_PMIGraphicalElement element(name);
    // The colour is looked up by the presentation's UTF-8 name. Without a match the element keeps
    // its default colour.
    if (const auto colour = colours.find(name.ToUTF8()); colour != colours.end()) {
        element.SetColor(colour->second);
    }
    // The indexed map lists each edge once, so an edge reached twice within the presentation is
    // drawn once.
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(presentation, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        std::optional<ModelData_PMIGraphicalElement::Polyline> polyline =
            PolylineOf(TopoDS::Edge(edges(i)));
        // One unplaceable edge discards the whole element, not just that edge, so an annotation is
        // never drawn in part.
        if (!polyline) {
            warnings.push_back("annotation \"" + name.ToUTF8() + "\" of saved view \"" + viewName +
                               "\" has geometry that cannot be placed and is skipped");
            return ModelData_PMIGraphicalElement();
        }
        // Single points and empty polylines draw no line and are dropped.
        if (polyline->size() >= 2) {
            element.AddPolyline(*polyline);
        }
    }
    return element.NumberOfPolylines() > 0 ? element : ModelData_PMIGraphicalElement();
}

/// The view's camera where placement puts it, or a null one with the reason
/// in defect when the file gave one that cannot be used.
ModelData_PMICamera CameraOf(const Handle(XCAFView_Object) & view, const gp_Trsf& placement,
                             std::optional<std::string>& defect) {
    // A defect reported earlier keeps the camera out without checking it again.
    if (defect || view->Type() == XCAFView_ProjectionType_NoCamera) {
        return ModelData_PMICamera();
    }
    const gp_Pnt eye = view->ProjectionPoint().Transformed(placement);
    const gp_Dir direction = view->ViewDirection().Transformed(placement);
    const gp_Dir up = view->UpDirection().Transformed(placement);
    // Non-finite values are recorded in defect so the caller can give the reason in its warning.
    if (!IsFinite(eye.XYZ()) || !IsFinite(direction.XYZ()) || !IsFinite(up.XYZ())) {
        defect = "its numbers are not finite";
        return ModelData_PMICamera();
    }
    // Both are unit directions, so the modulus is the sine of their angle. Below 1e-6 the up
    // direction fixes no roll.
    if (direction.XYZ().Crossed(up.XYZ()).Modulus() < 1e-6) {
        defect = "its up direction is parallel to its view direction";
        return ModelData_PMICamera();
    }
    // The view plane lies at the zoom distance in front of the eye; any
    // positive distance keeps the direction.
    const double zoom = view->ZoomFactor();
    // For eye (0,0,10), direction (0,0,-1) and zoom 5, the target is (0,0,5). A zoom of 0, a
    // negative zoom or NaN uses 1 instead.
    const double distance = std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
    const gp_Pnt target = eye.Translated(gp_Vec(direction) * distance);
    ModelData_PMICamera camera(ModelData_Point(eye.X(), eye.Y(), eye.Z()),
                               ModelData_Point(target.X(), target.Y(), target.Z()),
                               ModelData_Direction(up.X(), up.Y(), up.Z()));
    // Any type other than parallel is taken as perspective; NoCamera was ruled out above.
    camera.SetProjectionType(view->Type() == XCAFView_ProjectionType_Parallel
                                 ? ModelData_PMIPT_Parallel
                                 : ModelData_PMIPT_Perspective);
    const double width = view->WindowHorizontalSize();
    const double height = view->WindowVerticalSize();
    // A window with a negative or non-finite side is left unset, while zero sides are accepted.
    if (std::isfinite(width) && std::isfinite(height) && width >= 0.0 && height >= 0.0) {
        camera.SetViewWindow(width, height);
    }
    return camera;
}

/// The element with every point transformed by placement.
ModelData_PMIGraphicalElement Placed(const ModelData_PMIGraphicalElement& element,
                                     const gp_Trsf& placement) {
    // Name and colour carry over unchanged; only the points move.
    ModelData_PMIGraphicalElement placed(element.Name());
    placed.SetColor(element.Color());
    for (std::size_t i = 0; i < element.NumberOfPolylines(); ++i) {
        ModelData_PMIGraphicalElement::Polyline polyline = element.PolylineAt(i);
        for (ModelData_Point& point : polyline) {
            gp_XYZ xyz(point.X(), point.Y(), point.Z());
            placement.Transforms(xyz);
            point = ModelData_Point(xyz.X(), xyz.Y(), xyz.Z());
        }
        placed.AddPolyline(polyline);
    }
    return placed;
}

/// How far the element's farthest point lies outside box (0 when inside).
double DistanceOutside(const ModelData_PMIGraphicalElement& element, const Bnd_Box& box) {
    double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    double farthest = 0.0;
    for (std::size_t i = 0; i < element.NumberOfPolylines(); ++i) {
        for (const ModelData_Point& p : element.PolylineAt(i)) {
            // Each axis gives how far the point lies beyond the box's near face, or 0 inside its
            // range. For box 0..10 on every axis and point (13,14,5), this gives 3, 4 and 0, so a
            // distance of 5.
            const double dx = std::max({xmin - p.X(), 0.0, p.X() - xmax});
            const double dy = std::max({ymin - p.Y(), 0.0, p.Y() - ymax});
            const double dz = std::max({zmin - p.Z(), 0.0, p.Z() - zmax});
            farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
    }
    return farthest;
}

/// The annotations the view's draughting model lists that OCCT's translation
/// left without presentation, read from the STEP model: those whose name no
/// linked element has, and unnamed ones when nothing was linked at all.
void AddUnlinkedAnnotations(const Handle(StepRepr_Representation) & model,
                            const std::string& viewName, const std::set<std::string>& linkedNames,
                            std::vector<ModelData_PMIGraphicalElement>& shown,
                            std::vector<std::string>& warnings) {
    if (model.IsNull()) {
        return;
    }
    // Unnamed annotations cannot be matched by name. They count as unlinked only when OCCT linked
    // nothing to the view; otherwise they are taken as among the linked ones.
    const bool nothingLinked = linkedNames.empty();
    // One length factor, taken from the view's model, serves all of its annotations.
    const double lengthFactor = LengthFactorOf(model);
    for (const StepAnnotation& annotation : AnnotationsOf(model)) {
        const bool unlinked =
            annotation.name.empty() ? nothingLinked : linkedNames.count(annotation.name) == 0;
        if (!unlinked) {
            continue;
        }
        std::optional<std::string> problem;
        const ModelData_PMIGraphicalElement element =
            ReadAnnotation(annotation, lengthFactor, problem);
        // A problem wins over any element returned. A null element without a problem is dropped
        // silently.
        if (problem) {
            warnings.push_back("annotation \"" + annotation.name + "\" of saved view \"" +
                               viewName + "\" " + *problem + " and is skipped");
        } else if (!element.IsNull()) {
            shown.push_back(element);
        }
    }
}
} // namespace

ModelData_PMITable ReadSavedViews(const Handle(TDocStd_Document) & doc, const StepFacts& facts,
                                  const ViewPlacements& placements, const Bnd_Box& modelBox,
                                  std::vector<std::string>& warnings) {
    const Handle(XCAFDoc_ViewTool) viewTool = XCAFDoc_DocumentTool::ViewTool(doc->Main());
    TDF_LabelSequence viewLabels;
    viewTool->GetViewLabels(viewLabels);
    // The table starts initialized so views can be added; it is returned only when it got at least
    // one.
    ModelData_PMITable table(Base_PublicObject::initialized);
    // An annotation shown in several views is one element shared by them.
    NCollection_DataMap<TDF_Label, ModelData_PMIGraphicalElement, TDF_LabelMapHasher> elements;
    // Beyond this from the model, annotation geometry is a stray point, not
    // a note on it: it would shrink the model to nothing in the picture.
    const double farAway =
        modelBox.IsVoid() ? -1.0
                          : theFarAwayFactor * std::max(std::sqrt(modelBox.SquareExtent()), 1.0);
    // index counts every view label, skipped ones included, so it stays in step with the
    // placements callback and the per-view vectors in facts.
    std::size_t index = 0;
    for (TDF_LabelSequence::Iterator it(viewLabels); it.More(); it.Next(), ++index) {
        Handle(XCAFDoc_View) attribute;
        if (!it.Value().FindAttribute(XCAFDoc_View::GetID(), attribute) ||
            attribute->GetObject().IsNull()) {
            continue;
        }
        const Handle(XCAFView_Object) object = attribute->GetObject();
        const Base_UTF16String name = TextOf(object->Name());
        const std::string viewName = name.ToUTF8();
        const std::vector<gp_Trsf> where = placements(index);
        ModelData_PMISavedView view(name);
        // Views past the end of facts.cameraDefects are taken as having no known defect.
        std::optional<std::string> cameraDefect =
            index < facts.cameraDefects.size() ? facts.cameraDefects[index] : std::nullopt;
        // placements must return at least one transformation, since front() is read. The camera
        // follows only the first placement, while annotations follow all of them below.
        const ModelData_PMICamera camera = CameraOf(object, where.front(), cameraDefect);
        if (!camera.IsNull()) {
            view.SetCamera(camera);
        }
        // What OCCT's translation linked to the view, then what the view's
        // draughting model lists that it left without presentation.
        std::vector<ModelData_PMIGraphicalElement> shown;
        std::set<std::string> linkedNames;
        TDF_LabelSequence linked;
        viewTool->GetRefGDTLabel(it.Value(), linked);
        for (TDF_LabelSequence::Iterator gdt(linked); gdt.More(); gdt.Next()) {
            Handle(TCollection_HAsciiString) presentationName;
            // Names of linked presentations are gathered even when their element turns out null. A
            // linked annotation that could not be drawn is therefore not read again from the STEP
            // model.
            if (!PresentationOf(gdt.Value(), presentationName).IsNull()) {
                linkedNames.insert(TextOf(presentationName).ToUTF8());
            }
            // Each label is converted once, and later views reuse the cached element, null ones
            // included. Its warning thus appears once, under the first view that shows it.
            if (!elements.IsBound(gdt.Value())) {
                elements.Bind(gdt.Value(),
                              ElementOf(gdt.Value(), viewName, facts.annotationColours, warnings));
            }
            if (!elements.Find(gdt.Value()).IsNull()) {
                shown.push_back(elements.Find(gdt.Value()));
            }
        }
        const Handle(StepRepr_Representation) model =
            index < facts.viewModels.size() ? facts.viewModels[index] : nullptr;
        AddUnlinkedAnnotations(model, viewName, linkedNames, shown, warnings);
        for (const ModelData_PMIGraphicalElement& element : shown) {
            for (const gp_Trsf& placement : where) {
                // With a single identity placement the element is used unchanged. Otherwise each
                // placement gets its own transformed copy, so a product placed three times gives
                // three copies of each annotation.
                const ModelData_PMIGraphicalElement placed =
                    where.size() == 1 && placement.Form() == gp_Identity
                        ? element
                        : Placed(element, placement);
                // Each copy is checked on its own, so one placement may be dropped while another
                // is kept. A diagonal of 20 gives a limit of 2000; a diagonal of 0.5 is raised to
                // 1, giving 100. A void box sets farAway to -1 and turns the check off.
                if (farAway >= 0.0 && DistanceOutside(placed, modelBox) > farAway) {
                    warnings.push_back("annotation \"" + placed.Name().ToUTF8() +
                                       "\" of saved view \"" + viewName + "\" lies more than " +
                                       std::to_string(int(theFarAwayFactor)) +
                                       " times the model's size away from it and is skipped");
                    continue;
                }
                view.AddGraphicalElement(placed);
            }
        }
        const std::string cameraText = "the camera of saved view \"" + viewName + "\"";
        // A view with neither camera nor element is dropped. Its camera defect, if any, goes into
        // this same warning rather than a second one.
        if (camera.IsNull() && view.NumberOfGraphicalElements() == 0) {
            warnings.push_back("saved view \"" + viewName + "\" is empty" +
                               (cameraDefect
                                    ? " (" + cameraText + " is unusable: " + *cameraDefect + ")"
                                    : std::string()) +
                               " and is skipped");
            continue;
        }
        // A kept view still reports a defective camera, whether the defect came from facts or from
        // CameraOf.
        if (cameraDefect) {
            warnings.push_back(cameraText + " is skipped: " + *cameraDefect);
        }
        table.AddSavedView(view);
    }
    // A document without usable saved views gives a null table rather than an empty one.
    return table.NumberOfSavedViews() > 0 ? table : ModelData_PMITable();
}

} // namespace velmor::internal
