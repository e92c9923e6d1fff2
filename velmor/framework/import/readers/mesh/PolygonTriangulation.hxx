// Triangles of the polygons OBJ faces are: any number of corners, convex or
// not, without writing past anything however large the face.
#ifndef VELMOR_IMPORT_POLYGONTRIANGULATION_HXX
#define VELMOR_IMPORT_POLYGONTRIANGULATION_HXX

#include <velmor/ModelData_Point.hxx>

#include <array>
#include <cstdint>
#include <vector>

namespace velmor::internal {

/// Most corners of a concave face that is cut into triangles (ear clipping
/// takes time growing with the square of the corners, or worse); convex
/// faces of any size are cut as fans.
constexpr std::size_t theMaxConcaveCorners = 1024;

/// Cuts the polygon with corners (in order, counter-clockwise seen from
/// outside) into triangles of corner indices with the same orientation,
/// appended to out. False, and nothing appended, for a concave polygon of
/// more than theMaxConcaveCorners corners.
bool TriangulatePolygon(const std::vector<ModelData_Point>& corners,
                        std::vector<std::array<std::uint32_t, 3>>& out);

} // namespace velmor::internal

#endif
