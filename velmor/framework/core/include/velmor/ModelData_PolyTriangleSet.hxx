// Triangle mesh of a poly representation.
#ifndef VELMOR_MODELDATA_POLYTRIANGLESET_HXX
#define VELMOR_MODELDATA_POLYTRIANGLESET_HXX

#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_Point.hxx>
#include <velmor/ModelData_Texture.hxx>
#include <velmor/ModelData_XY.hxx>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor {

/// Indexed triangles: points, optional per-point normals (none, or exactly
/// one per point), triangles as three zero-based point indices (counter-
/// clockwise seen from outside), and an optional colour.
///
/// Optionally also, each none or exactly one per point: texture
/// coordinates and point colours. Texture coordinates (u, v) address the
/// texture's image with (0, 0) at the top-left corner of its first row,
/// u growing to the right and v downwards (1, 1 is the bottom-right
/// corner); formats whose v grows upwards (OBJ) store 1 - v.
///
/// How the set is coloured:
/// - with point colours: each point's colour, times the set's colour when
///   it has one (inherited colours do not apply);
/// - otherwise its colour, else the one its part, instance or assembly
///   gives, else the renderer's default;
/// - a texture (the set's own, else one an appearance above gives) is
///   multiplied in where the set has texture coordinates; a textured set
///   without a colour of its own takes white, not an inherited colour.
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

    const std::vector<ModelData_XY>& TextureCoordinates() const { return myTextureCoordinates; }
    bool HasTextureCoordinates() const { return !myTextureCoordinates.empty(); }
    /// One (u, v) per point, or none; throws std::invalid_argument for
    /// another count or a coordinate that is not a finite number.
    void SetTextureCoordinates(std::vector<ModelData_XY> coordinates);

    const std::vector<ModelData_Color>& PointColors() const { return myPointColors; }
    bool HasPointColors() const { return !myPointColors.empty(); }
    /// One colour per point, or none; throws std::invalid_argument for
    /// another count or a component outside 0..1.
    void SetPointColors(std::vector<ModelData_Color> colors);

    /// The set's own texture (null when none).
    const ModelData_Texture& Texture() const { return myTexture; }
    bool HasTexture() const { return !myTexture.IsNull(); }
    /// A null texture removes it.
    void SetTexture(const ModelData_Texture& texture) { myTexture = texture; }

private:
    std::vector<ModelData_Point> myPoints;
    std::vector<Triangle> myTriangles;
    std::vector<ModelData_Direction> myNormals;
    std::vector<ModelData_XY> myTextureCoordinates;
    std::vector<ModelData_Color> myPointColors;
    ModelData_Texture myTexture;
    ModelData_Color myColor;
    bool myHasColor = false;
};

} // namespace velmor

#endif
