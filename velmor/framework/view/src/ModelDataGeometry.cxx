/*
 * Turns model data into the NodeGeometry the renderer draws, narrowing coordinates from double to
 * float and colours to RgbaColor. Each function builds a fresh NodeGeometry from one source object
 * and drops empty sets, so a source with nothing to draw gives a geometry with no entries. The
 * factory's builders call these functions, and a drawing sheet gives two geometries, its paper and
 * its curves, both in the plane z = 0.
 */
#include "ModelGeometry.hxx"

#include "AppearanceColors.hxx"
#include "SharedTextures.hxx"

#include <velmor/ModelData_DrawingSheet.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>

namespace velmor::internal {

namespace {

// Works for any type with X(), Y() and Z(), such as points and directions. A float keeps about
// seven significant digits, so coordinates far from the origin lose their finer detail.
template <class XYZ> std::array<float, 3> ToFloat(const XYZ& p) {
    return {static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z())};
}

/// Drawing colours: the paper, and what is drawn on it.
constexpr RgbaColor PaperColor{1.0f, 1.0f, 1.0f, 1.0f};
// The border and the curves of a sheet are drawn in this ink, and the sheet's quad is filled with
// the paper colour above.
constexpr RgbaColor InkColor{0.0f, 0.0f, 0.0f, 1.0f};

// Keeps the order of the points, so the indices of triangles and segments still point to the same
// points after conversion.
std::vector<std::array<float, 3>> ToFloatPoints(const std::vector<ModelData_Point>& points) {
    std::vector<std::array<float, 3>> result;
    result.reserve(points.size());
    for (const ModelData_Point& p : points) {
        result.push_back(ToFloat(p));
    }
    return result;
}

// Keeps the order, so each point colour stays at the index of its point. An empty source gives an
// empty vector.
std::vector<RgbaColor> ToRgbaColors(const std::vector<ModelData_Color>& colors) {
    std::vector<RgbaColor> result;
    result.reserve(colors.size());
    for (const ModelData_Color& color : colors) {
        result.push_back(ToRgba(color));
    }
    return result;
}

} // namespace

// Sets with no triangles, segments or points are skipped, so an index in geometry.faces may not
// match the index of the source set. Normals, point colours and texture coordinates are copied as
// given and may be empty.
NodeGeometry PolyGeometry(const ModelData_PolyRepresentation& representation,
                          SharedTextures& textures) {
    NodeGeometry geometry;
    for (std::size_t i = 0; i < representation.NumberOfTriangleSets(); ++i) {
        const ModelData_PolyTriangleSet& source = representation.TriangleSet(i);
        // Skipped sets leave no entry behind, so later sets move up by one.
        if (source.NumberOfTriangles() == 0) {
            continue;
        }
        TriangleSet set;
        set.points = ToFloatPoints(source.Points());
        set.normals.reserve(source.Normals().size());
        for (const ModelData_Direction& n : source.Normals()) {
            set.normals.push_back(ToFloat(n));
        }
        // The indices are copied unchanged. They are valid because ToFloatPoints kept the order of
        // the points.
        set.triangles = source.Triangles();
        // With no colour of its own, the set keeps its colour as constructed.
        if (source.HasColor()) {
            set.color = ToRgba(source.Color());
        }
        set.pointColors = ToRgbaColors(source.PointColors());
        set.texCoords.reserve(source.TextureCoordinates().size());
        for (const ModelData_XY& uv : source.TextureCoordinates()) {
            set.texCoords.push_back({static_cast<float>(uv.X()), static_cast<float>(uv.Y())});
        }
        // The factory hands the same textures object to every poly representation it builds.
        set.texture = textures.Find(source.Texture());
        geometry.faces.push_back(std::move(set));
    }
    for (std::size_t i = 0; i < representation.NumberOfLineSets(); ++i) {
        const ModelData_PolyLineSet& source = representation.LineSet(i);
        if (source.NumberOfSegments() == 0) {
            continue;
        }
        SegmentSet set;
        set.points = ToFloatPoints(source.Points());
        set.segments = source.Segments();
        set.pointColors = ToRgbaColors(source.PointColors());
        if (source.HasColor()) {
            set.color = ToRgba(source.Color());
        }
        geometry.segments.push_back(std::move(set));
    }
    for (std::size_t i = 0; i < representation.NumberOfPointSets(); ++i) {
        const ModelData_PolyPointSet& source = representation.PointSet(i);
        if (source.NumberOfPoints() == 0) {
            continue;
        }
        PointSet set;
        set.points = ToFloatPoints(source.Points());
        set.pointColors = ToRgbaColors(source.PointColors());
        if (source.HasColor()) {
            set.color = ToRgba(source.Color());
        }
        geometry.points.push_back(std::move(set));
    }
    return geometry;
}

// All polylines go into one set in the element's single colour. An element with no polylines gives
// an empty geometry, but a polyline with no points is still added.
NodeGeometry PmiGeometry(const ModelData_PMIGraphicalElement& element) {
    NodeGeometry geometry;
    PolylineSet lines;
    lines.color = ToRgba(element.Color());
    for (std::size_t i = 0; i < element.NumberOfPolylines(); ++i) {
        std::vector<std::array<float, 3>> polyline;
        for (const ModelData_Point& p : element.PolylineAt(i)) {
            polyline.push_back(ToFloat(p));
        }
        lines.polylines.push_back(std::move(polyline));
    }
    if (!lines.polylines.empty()) {
        geometry.lines.push_back(std::move(lines));
    }
    return geometry;
}

// With width 297 and height 210, the corners are (0,0), (297,0), (297,210) and (0,210). Triangles
// 0-1-2 and 0-2-3 run counter-clockwise seen from +z, which matches the +z normals. The border
// repeats its first corner, so its 4 sides take 5 points.
NodeGeometry SheetPaperGeometry(const ModelData_DrawingSheet& sheet) {
    const auto w = static_cast<float>(sheet.Width());
    const auto h = static_cast<float>(sheet.Height());
    NodeGeometry geometry;
    TriangleSet paper;
    paper.points = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
    paper.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    paper.triangles = {{0, 1, 2}, {0, 2, 3}};
    paper.color = PaperColor;
    geometry.faces.push_back(std::move(paper));
    PolylineSet border;
    border.color = InkColor;
    border.polylines.push_back({{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}, {0, 0, 0}});
    geometry.lines.push_back(std::move(border));
    return geometry;
}

// Each curve becomes one polyline of its discretised 2D points, lifted to z = 0 in the plane of
// the paper. A sheet with no curves gives an empty geometry.
NodeGeometry SheetCurvesGeometry(const ModelData_DrawingSheet& sheet) {
    NodeGeometry geometry;
    PolylineSet curves;
    curves.color = InkColor;
    for (std::size_t i = 0; i < sheet.NumberOfCurves(); ++i) {
        std::vector<std::array<float, 3>> polyline;
        for (const ModelData_XY& p : sheet.Curve(i).Discretize()) {
            polyline.push_back({static_cast<float>(p.X()), static_cast<float>(p.Y()), 0.0f});
        }
        curves.polylines.push_back(std::move(polyline));
    }
    if (!curves.polylines.empty()) {
        geometry.lines.push_back(std::move(curves));
    }
    return geometry;
}

} // namespace velmor::internal
