// How a set of the render list is coloured for one placement: its own
// colour, point colours and texture, else what it inherits (core README,
// "How a triangle set is coloured").
#ifndef VELMOR_VIEW_SETCOLORS_HXX
#define VELMOR_VIEW_SETCOLORS_HXX

#include "RenderGeometry.hxx"
#include "RenderListBuilder.hxx"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace velmor::internal {

constexpr RgbaColor White{1.0f, 1.0f, 1.0f, 1.0f};

/// A colour component in 0..1 as a byte; one that is not a number gives 0.
std::uint8_t ToByte(float component);

/// The colour's four components as bytes.
void StoreColor(const RgbaColor& color, std::uint8_t out[4]);

/// Component by component.
RgbaColor Multiply(const RgbaColor& a, const RgbaColor& b);

/// How the triangles of a set are coloured for one placement.
struct FaceColors {
    /// Every vertex's colour, or the factor of the point colours.
    RgbaColor uniform = White;
    bool perPoint = false;
    /// Null: untextured.
    std::shared_ptr<const TextureImage> texture;
    /// True when the colour is the inherited one (nothing of the set's own).
    bool inherited = false;
};

FaceColors ResolveFaceColors(const TriangleSet& faces, const InheritedColors& inherited);

/// True when some vertex of the set would be translucent.
bool HasTranslucentVertices(const TriangleSet& faces, const FaceColors& colors);

/// How segments and points are coloured: their own, else the inherited
/// curve colour (else fallback).
struct CurveColors {
    RgbaColor uniform = White;
    bool perPoint = false;
    bool inherited = false;
};

CurveColors ResolveCurveColors(const std::optional<RgbaColor>& own, std::size_t pointColors,
                               std::size_t points, const InheritedColors& inherited,
                               const RgbaColor& fallback);

} // namespace velmor::internal

#endif
