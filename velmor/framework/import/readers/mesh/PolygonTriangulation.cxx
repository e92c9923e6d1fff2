#include "PolygonTriangulation.hxx"

#include <cmath>

namespace velmor::internal {

namespace {
struct Point2 {
    double x;
    double y;
};

/// Twice the signed area of the triangle a, b, c (positive counter-clockwise).
double Cross(const Point2& a, const Point2& b, const Point2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// The polygon seen along its normal (Newell's), counter-clockwise when the
/// polygon is counter-clockwise seen from outside; false when it has no area.
bool Project(const std::vector<ModelData_Point>& corners, std::vector<Point2>& out) {
    double nx = 0.0, ny = 0.0, nz = 0.0;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ModelData_Point& a = corners[i];
        const ModelData_Point& b = corners[(i + 1) % n];
        nx += (a.Y() - b.Y()) * (a.Z() + b.Z());
        ny += (a.Z() - b.Z()) * (a.X() + b.X());
        nz += (a.X() - b.X()) * (a.Y() + b.Y());
    }
    const double ax = std::abs(nx), ay = std::abs(ny), az = std::abs(nz);
    if (!(ax + ay + az > 0.0)) {
        return false;
    }
    out.reserve(n);
    for (const ModelData_Point& p : corners) {
        // Drop the axis the normal is largest along; mirror so that the
        // polygon keeps turning counter-clockwise.
        if (az >= ax && az >= ay) {
            out.push_back({p.X(), nz > 0 ? p.Y() : -p.Y()});
        } else if (ax >= ay) {
            out.push_back({p.Y(), nx > 0 ? p.Z() : -p.Z()});
        } else {
            out.push_back({p.Z(), ny > 0 ? p.X() : -p.X()});
        }
    }
    return true;
}

bool IsConvex(const std::vector<Point2>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0.0) {
            return false;
        }
    }
    return true;
}

bool Inside(const Point2& p, const Point2& a, const Point2& b, const Point2& c) {
    return Cross(a, b, p) > 0.0 && Cross(b, c, p) > 0.0 && Cross(c, a, p) > 0.0;
}

void Fan(std::size_t n, std::vector<std::array<std::uint32_t, 3>>& out) {
    for (std::size_t i = 1; i + 1 < n; ++i) {
        out.push_back({0, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)});
    }
}

/// Ear clipping: cuts off, one at a time, a convex corner whose triangle
/// holds no other corner; a polygon that has none left (it crosses itself)
/// loses its next corner anyway, so the cutting always ends.
void ClipEars(const std::vector<Point2>& p, std::vector<std::array<std::uint32_t, 3>>& out) {
    const std::size_t n = p.size();
    std::vector<std::size_t> prev(n), next(n);
    for (std::size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    std::size_t left = n;
    std::size_t current = 0;
    std::size_t tried = 0;
    while (left > 3) {
        const std::size_t a = prev[current], b = current, c = next[current];
        bool ear = Cross(p[a], p[b], p[c]) > 0.0;
        for (std::size_t k = next[c]; ear && k != a; k = next[k]) {
            ear = !Inside(p[k], p[a], p[b], p[c]);
        }
        if (ear || tried >= left) {
            out.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                           static_cast<std::uint32_t>(c)});
            next[a] = c;
            prev[c] = a;
            --left;
            current = a;
            tried = 0;
        } else {
            current = c;
            ++tried;
        }
    }
    out.push_back({static_cast<std::uint32_t>(prev[current]), static_cast<std::uint32_t>(current),
                   static_cast<std::uint32_t>(next[current])});
}
} // namespace

bool TriangulatePolygon(const std::vector<ModelData_Point>& corners,
                        std::vector<std::array<std::uint32_t, 3>>& out) {
    const std::size_t n = corners.size();
    if (n < 3) {
        return true;
    }
    std::vector<Point2> projected;
    if (n == 3 || !Project(corners, projected) || IsConvex(projected)) {
        // A polygon without area draws nothing whichever way it is cut.
        Fan(n, out);
        return true;
    }
    if (n > theMaxConcaveCorners) {
        return false;
    }
    ClipEars(projected, out);
    return true;
}

} // namespace velmor::internal
