/*
 * Grows axis-aligned bounds point by point, starting from the first point added, and lists the
 * box's eight corners.
 */
#include "RenderGeometry.hxx"

#include <algorithm>

namespace velmor::internal {

void Bounds::Add(const Vec3& p) {
    if (isVoid) {
        min = max = p;
        isVoid = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Bounds::Add(const Bounds& other) {
    if (!other.isVoid) {
        Add(other.min);
        Add(other.max);
    }
}

std::array<Vec3, 8> Bounds::Corners() const {
    std::array<Vec3, 8> corners;
    // Bit 0 of i picks max.x, bit 1 max.y and bit 2 max.z. For example, i = 5 gives (max.x, min.y,
    // max.z).
    for (int i = 0; i < 8; ++i) {
        corners[static_cast<size_t>(i)] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y,
                                           (i & 4) ? max.z : min.z};
    }
    return corners;
}

} // namespace velmor::internal
