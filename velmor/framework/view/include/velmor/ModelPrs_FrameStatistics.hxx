// What a viewport's last picture drew.
#ifndef VELMOR_MODELPRS_FRAMESTATISTICS_HXX
#define VELMOR_MODELPRS_FRAMESTATISTICS_HXX

#include <cstdint>

namespace velmor {

/// Counts of what one picture drew, every placement of a part counted:
/// triangles that have an area and are not fully transparent, line
/// segments of some length (edges, mesh lines, annotations, drawing
/// curves, triangle outlines in wireframe), and points. Triangles or lines
/// hidden behind others, or outside the picture, still count.
struct ModelPrs_FrameStatistics {
    std::uint64_t triangles = 0;
    std::uint64_t lineSegments = 0;
    std::uint64_t points = 0;

    /// True when the picture shows nothing but the background.
    bool IsEmpty() const { return triangles == 0 && lineSegments == 0 && points == 0; }
};

} // namespace velmor

#endif
