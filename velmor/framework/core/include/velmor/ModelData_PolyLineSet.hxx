// Line segments of a poly representation.
#ifndef VELMOR_MODELDATA_POLYLINESET_HXX
#define VELMOR_MODELDATA_POLYLINESET_HXX

#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Point.hxx>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor {

/// Indexed line segments: points, and segments as two zero-based point
/// indices (a polyline of n points is n - 1 segments, a closed one n).
/// Drawn as lines in every display mode, like the free edges of a
/// wireframe B-rep. Coloured as a ModelData_PolyTriangleSet is, with curve
/// colours: with point colours, each point's colour times the set's colour
/// when it has one; otherwise the set's colour, else the curve colour its
/// part, instance or assembly gives, else the renderer's edge colour.
class VELMOR_CORE_EXPORT ModelData_PolyLineSet {
public:
    using Segment = std::array<std::uint32_t, 2>;

    ModelData_PolyLineSet() = default;
    /// Throws std::invalid_argument when a segment names a missing point.
    ModelData_PolyLineSet(std::vector<ModelData_Point> points, std::vector<Segment> segments);

    const std::vector<ModelData_Point>& Points() const { return myPoints; }
    const std::vector<Segment>& Segments() const { return mySegments; }
    std::size_t NumberOfSegments() const { return mySegments.size(); }

    bool HasColor() const { return myHasColor; }
    /// The colour; opaque black when none is set.
    const ModelData_Color& Color() const { return myColor; }
    void SetColor(const ModelData_Color& color) {
        myColor = color;
        myHasColor = true;
    }
    void ClearColor() { myHasColor = false; }

    const std::vector<ModelData_Color>& PointColors() const { return myPointColors; }
    bool HasPointColors() const { return !myPointColors.empty(); }
    /// One colour per point, or none; throws std::invalid_argument for
    /// another count or a component outside 0..1.
    void SetPointColors(std::vector<ModelData_Color> colors);

private:
    std::vector<ModelData_Point> myPoints;
    std::vector<Segment> mySegments;
    std::vector<ModelData_Color> myPointColors;
    ModelData_Color myColor;
    bool myHasColor = false;
};

} // namespace velmor

#endif
