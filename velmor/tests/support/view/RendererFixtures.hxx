#pragma once

#include "RenderGeometry.hxx"

#include <cstdint>

namespace velmor::internal::testing {

/// Axis-aligned box from (x0, y0, z0) to (x1, y1, z1) as 12 triangles, no normals.
inline TriangleSet MakeBox(float x0, float y0, float z0, float x1, float y1, float z1,
                           RgbaColor color = {1.0f, 0.0f, 0.0f, 1.0f}) {
    TriangleSet box;
    for (int i = 0; i < 8; ++i) {
        box.points.push_back({(i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0});
    }
    box.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    box.color = color;
    return box;
}

} // namespace velmor::internal::testing
