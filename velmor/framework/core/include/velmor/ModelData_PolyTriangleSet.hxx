// Triangle mesh of a poly representation.
#ifndef VELMOR_MODELDATA_POLYTRIANGLESET_HXX
#define VELMOR_MODELDATA_POLYTRIANGLESET_HXX

#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_Point.hxx>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor {

/// Indexed triangles: points, optional per-point normals (none, or exactly
/// one per point), triangles as three zero-based point indices (counter-
/// clockwise seen from outside), and an optional colour.
class VELMOR_CORE_EXPORT ModelData_PolyTriangleSet {
public:
    using Triangle = std::array<std::uint32_t, 3>;

    ModelData_PolyTriangleSet() = default;
    /// Throws std::invalid_argument when a triangle names a missing point
    /// or when normals are given but not one per point.
    ModelData_PolyTriangleSet(std::vector<ModelData_Point> points, std::vector<Triangle> triangles,
                              std::vector<ModelData_Direction> normals = {});

    const std::vector<ModelData_Point>& Points() const { return myPoints; }
    const std::vector<Triangle>& Triangles() const { return myTriangles; }
    const std::vector<ModelData_Direction>& Normals() const { return myNormals; }
    bool HasNormals() const { return !myNormals.empty(); }
    std::size_t NumberOfTriangles() const { return myTriangles.size(); }

    bool HasColor() const { return myHasColor; }
    /// The colour; opaque black when none is set.
    const ModelData_Color& Color() const { return myColor; }
    void SetColor(const ModelData_Color& color) {
        myColor = color;
        myHasColor = true;
    }
    void ClearColor() { myHasColor = false; }

private:
    std::vector<ModelData_Point> myPoints;
    std::vector<Triangle> myTriangles;
    std::vector<ModelData_Direction> myNormals;
    ModelData_Color myColor;
    bool myHasColor = false;
};

} // namespace velmor

#endif
