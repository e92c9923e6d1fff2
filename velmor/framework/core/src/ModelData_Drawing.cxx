/*
 * Implements 2D drawings in three layers: curves, sheets that hold curves and a size, and a
 * drawing that holds sheets. Curves are plain values made by the Make functions, which check their
 * inputs. A circle is stored as its centre and radius and becomes points only in Discretize.
 * Sheets and the drawing keep their data in impl objects, read through ImplOf and changed through
 * CheckedImplOf. The sheet iterator walks a copy of the sheet list taken when the iterator is
 * built.
 */
#include <velmor/ModelData_Drawing.hxx>
#include <velmor/ModelData_DrawingCurve.hxx>
#include <velmor/ModelData_DrawingSheet.hxx>

#include "internal/ModelData_DrawingImpl.hxx"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmor {

using namespace internal;

// Curves

ModelData_DrawingCurve::ModelData_DrawingCurve(Kind kind, std::vector<ModelData_XY> points,
                                               double radius)
    : myKind(kind), myPoints(std::move(points)), myRadius(radius) {}

ModelData_DrawingCurve ModelData_DrawingCurve::MakeLine(const ModelData_XY& start,
                                                        const ModelData_XY& end) {
    return ModelData_DrawingCurve(Line, {start, end}, 0.0);
}

ModelData_DrawingCurve
ModelData_DrawingCurve::MakePolyline(const std::vector<ModelData_XY>& points) {
    // Empty and single-point lists are refused.
    if (points.size() < 2) {
        throw std::invalid_argument("ModelData_DrawingCurve: a polyline needs two points");
    }
    return ModelData_DrawingCurve(Polyline, points, 0.0);
}

ModelData_DrawingCurve ModelData_DrawingCurve::MakeCircle(const ModelData_XY& center,
                                                          double radius) {
    // Written as !(radius > 0.0) so that NaN is refused as well as zero and negative radii.
    if (!(radius > 0.0)) {
        throw std::invalid_argument("ModelData_DrawingCurve: a circle needs a positive radius");
    }
    return ModelData_DrawingCurve(Circle, {center}, radius);
}

// Lines and polylines return their stored points unchanged; only circles are sampled.
std::vector<ModelData_XY> ModelData_DrawingCurve::Discretize(int segments) const {
    if (myKind != Circle) {
        return myPoints;
    }
    // Fewer than 3 segments is raised to 3, so the smallest circle becomes a closed triangle.
    const int n = std::max(segments, 3);
    const double pi = std::acos(-1.0);
    std::vector<ModelData_XY> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // i % n maps the last step back to angle 0, which closes the outline with an exact copy of
        // the first point. For example, n = 4 gives angles 0, 90, 180, 270 and 0 degrees, five
        // points in all.
        const double a = 2.0 * pi * (i % n) / n;
        out.emplace_back(myPoints[0].X() + myRadius * std::cos(a),
                         myPoints[0].Y() + myRadius * std::sin(a));
    }
    return out;
}

// Sheets

ModelData_DrawingSheet::ModelData_DrawingSheet(const Base_UTF16String& name, double width,
                                               double height)
    : ModelData_BaseObject(new ModelData_DrawingSheetImpl(name)) {
    // The !(x > 0.0) form also refuses NaN. The check runs in the body because the base, and with
    // it the impl that ImplAs reaches, is built first.
    if (!(width > 0.0) || !(height > 0.0)) {
        throw std::invalid_argument("ModelData_DrawingSheet: the sheet size must be positive");
    }
    auto* impl = ImplAs<ModelData_DrawingSheetImpl>();
    impl->myWidth = width;
    impl->myHeight = height;
}

double ModelData_DrawingSheet::Width() const {
    const auto* impl = ImplOf<ModelData_DrawingSheetImpl>(*this);
    return impl ? impl->myWidth : 0.0;
}

double ModelData_DrawingSheet::Height() const {
    const auto* impl = ImplOf<ModelData_DrawingSheetImpl>(*this);
    return impl ? impl->myHeight : 0.0;
}

void ModelData_DrawingSheet::AddCurve(const ModelData_DrawingCurve& curve) {
    CheckedImplOf<ModelData_DrawingSheetImpl>(*this, "ModelData_DrawingSheet::AddCurve")
        .myCurves.push_back(curve);
}

std::size_t ModelData_DrawingSheet::NumberOfCurves() const {
    const auto* impl = ImplOf<ModelData_DrawingSheetImpl>(*this);
    return impl ? impl->myCurves.size() : 0;
}

const ModelData_DrawingCurve& ModelData_DrawingSheet::Curve(std::size_t index) const {
    const auto* impl = ImplOf<ModelData_DrawingSheetImpl>(*this);
    // A null sheet throws just as an index past the end does, since it has no curves.
    if (!impl || index >= impl->myCurves.size()) {
        throw std::out_of_range("ModelData_DrawingSheet::Curve: index past the end");
    }
    return impl->myCurves[index];
}

// Drawing

ModelData_Drawing::SheetIterator::SheetIterator(const ModelData_Drawing& drawing) {
    // A null drawing gives an iterator with no sheets, and sheets added after the iterator is
    // built are not seen by it.
    if (const auto* impl = ImplOf<ModelData_DrawingImpl>(drawing)) {
        mySheets = impl->mySheets;
    }
}

ModelData_DrawingSheet ModelData_Drawing::SheetIterator::Next() {
    // HasNext is checked first, so reading past the last sheet throws instead of indexing outside
    // the copied list.
    if (!HasNext()) {
        throw std::out_of_range("SheetIterator::Next: no sheet left");
    }
    return mySheets[myIndex++];
}

ModelData_Drawing::ModelData_Drawing(Base_PublicObject::InitializedTag)
    : ModelData_BaseObject(new ModelData_DrawingImpl()) {}

void ModelData_Drawing::AddSheet(const ModelData_DrawingSheet& sheet) {
    auto& impl = CheckedImplOf<ModelData_DrawingImpl>(*this, "ModelData_Drawing::AddSheet");
    // Null sheets are refused here; curves have no such check because they are plain values.
    if (sheet.IsNull()) {
        throw std::invalid_argument("ModelData_Drawing::AddSheet: null sheet");
    }
    impl.mySheets.push_back(sheet);
}

std::size_t ModelData_Drawing::NumberOfSheets() const {
    const auto* impl = ImplOf<ModelData_DrawingImpl>(*this);
    return impl ? impl->mySheets.size() : 0;
}

} // namespace velmor
