// Lone points of a poly representation.
#ifndef VELMOR_MODELDATA_POLYPOINTSET_HXX
#define VELMOR_MODELDATA_POLYPOINTSET_HXX

#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Point.hxx>

#include <cstddef>
#include <utility>
#include <vector>

namespace velmor {

/// Points drawn as dots of a few pixels in every display mode, coloured as
/// a ModelData_PolyLineSet is (point colours times the set's colour, else
/// the set's colour, the inherited curve colour, the renderer's edge colour).
class VELMOR_CORE_EXPORT ModelData_PolyPointSet {
public:
    ModelData_PolyPointSet() = default;
    explicit ModelData_PolyPointSet(std::vector<ModelData_Point> points)
        : myPoints(std::move(points)) {}

    const std::vector<ModelData_Point>& Points() const { return myPoints; }
    std::size_t NumberOfPoints() const { return myPoints.size(); }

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
    std::vector<ModelData_Color> myPointColors;
    ModelData_Color myColor;
    bool myHasColor = false;
};

} // namespace velmor

#endif
