/*
 * Validates triangle, line and point sets. Constructors and colour, normal or texture setters
 * check that every index names an existing point and that each per-point array is either empty or
 * holds one entry per point, throwing invalid_argument otherwise. Setters assign only after all
 * checks pass, so a rejected call leaves the previous values in place.
 */
#include <velmor/ModelData_PolyLineSet.hxx>
#include <velmor/ModelData_PolyPointSet.hxx>
#include <velmor/ModelData_PolyTriangleSet.hxx>

#include "internal/ModelData_ColorCheck.hxx"

#include <cmath>
#include <stdexcept>
#include <string>

namespace velmor {

namespace {

/// Throws unless every index names one of pointCount points.
template <class Items>
void CheckIndices(const Items& items, std::size_t pointCount, const char* what) {
    // Each item is walked as a range of point indices, so the same check serves triangles and
    // segments.
    for (const auto& item : items) {
        for (std::uint32_t index : item) {
            if (index >= pointCount) {
                throw std::invalid_argument(std::string(what) + " names a missing point");
            }
        }
    }
}

/// Throws unless there are no values or one per point.
template <class Values>
void CheckOnePerPoint(const Values& values, std::size_t pointCount, const char* what) {
    // An empty vector is allowed and means there are no values.
    if (!values.empty() && values.size() != pointCount) {
        throw std::invalid_argument(std::string(what) + ": give one per point or none");
    }
}

void CheckColors(const std::vector<ModelData_Color>& colors, std::size_t pointCount,
                 const char* what) {
    CheckOnePerPoint(colors, pointCount, what);
    for (const ModelData_Color& color : colors) {
        // Each colour goes through IsValidColor after the count check, so a wrong count is
        // reported first.
        if (!internal::IsValidColor(color)) {
            throw std::invalid_argument(std::string(what) +
                                        ": colour components must lie between 0 and 1");
        }
    }
}

} // namespace

// The arguments are moved into the members before the checks run; if a check throws, the object is
// never constructed.
ModelData_PolyTriangleSet::ModelData_PolyTriangleSet(std::vector<ModelData_Point> points,
                                                     std::vector<Triangle> triangles,
                                                     std::vector<ModelData_Direction> normals)
    : myPoints(std::move(points)), myTriangles(std::move(triangles)),
      myNormals(std::move(normals)) {
    // Normals are checked here with their own message rather than through CheckOnePerPoint.
    if (!myNormals.empty() && myNormals.size() != myPoints.size()) {
        throw std::invalid_argument("ModelData_PolyTriangleSet: give one normal per point or none");
    }
    // Runs after myPoints is filled, so indices are checked against the stored point count.
    CheckIndices(myTriangles, myPoints.size(), "ModelData_PolyTriangleSet: a triangle");
}

void ModelData_PolyTriangleSet::SetTextureCoordinates(std::vector<ModelData_XY> coordinates) {
    CheckOnePerPoint(coordinates, myPoints.size(),
                     "ModelData_PolyTriangleSet::SetTextureCoordinates");
    // Rejects both NaN and infinite coordinates.
    for (const ModelData_XY& uv : coordinates) {
        if (!std::isfinite(uv.X()) || !std::isfinite(uv.Y())) {
            throw std::invalid_argument(
                "ModelData_PolyTriangleSet::SetTextureCoordinates: a coordinate is not a number");
        }
    }
    myTextureCoordinates = std::move(coordinates);
}

// Colours are checked against the current point count of the set.
void ModelData_PolyTriangleSet::SetPointColors(std::vector<ModelData_Color> colors) {
    CheckColors(colors, myPoints.size(), "ModelData_PolyTriangleSet::SetPointColors");
    myPointColors = std::move(colors);
}

ModelData_PolyLineSet::ModelData_PolyLineSet(std::vector<ModelData_Point> points,
                                             std::vector<Segment> segments)
    : myPoints(std::move(points)), mySegments(std::move(segments)) {
    CheckIndices(mySegments, myPoints.size(), "ModelData_PolyLineSet: a segment");
}

void ModelData_PolyLineSet::SetPointColors(std::vector<ModelData_Color> colors) {
    CheckColors(colors, myPoints.size(), "ModelData_PolyLineSet::SetPointColors");
    myPointColors = std::move(colors);
}

// The point set's colours are checked against myPoints, the same as the other sets.
void ModelData_PolyPointSet::SetPointColors(std::vector<ModelData_Color> colors) {
    CheckColors(colors, myPoints.size(), "ModelData_PolyPointSet::SetPointColors");
    myPointColors = std::move(colors);
}

} // namespace velmor
