#pragma once

#include "RenderMath.hxx"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::internal {

using RgbaColor = std::array<float, 4>;

/// Colour of faces that carry none of their own.
constexpr RgbaColor DefaultFaceColor{0.70f, 0.72f, 0.78f, 1.0f};
/// Colour of B-rep edges in the "shaded with edges" and wireframe modes.
constexpr RgbaColor DefaultEdgeColor{0.08f, 0.08f, 0.10f, 1.0f};
/// Colour of annotation and drawing lines that carry none of their own.
constexpr RgbaColor DefaultLineColor{0.10f, 0.10f, 0.12f, 1.0f};

/// Triangles in a node's own coordinates. Normals, when present, are one per
/// point; without them each triangle is lit with its own (flat) normal.
/// Colours with an alpha below 1 make the triangles translucent.
struct TriangleSet {
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    /// One colour per point (optional); otherwise `color` for all.
    std::vector<RgbaColor> pointColors;
    /// Unset: the surface colour the scene graph passes down to the node,
    /// else DefaultFaceColor.
    std::optional<RgbaColor> color;
};

/// Polylines in a node's own coordinates.
struct PolylineSet {
    std::vector<std::vector<std::array<float, 3>>> polylines;
    /// Unset: the curve colour the scene graph passes down to the node, else
    /// DefaultEdgeColor for edges and DefaultLineColor for lines.
    std::optional<RgbaColor> color;
};

/// Colours that scene-graph nodes pass on to the geometry below them, from
/// the appearances of model elements (nearest first; unset: none given).
struct InheritedColors {
    std::optional<RgbaColor> surface;
    std::optional<RgbaColor> curve;
};

/// What a scene node draws by itself. Edges follow the display mode; lines
/// (annotations, drawing geometry) are always drawn.
struct NodeGeometry {
    std::vector<TriangleSet> faces;
    std::vector<PolylineSet> edges;
    std::vector<PolylineSet> lines;

    bool IsEmpty() const { return faces.empty() && edges.empty() && lines.empty(); }
};

/// Axis-aligned box; void until the first point is added.
struct Bounds {
    Vec3 min;
    Vec3 max;
    bool isVoid = true;

    void Add(const Vec3& p);
    void Add(const Bounds& other);
    Vec3 Center() const { return (min + max) * 0.5; }
    /// Radius of the sphere around the box.
    double Radius() const { return (max - min).Length() * 0.5; }
    std::array<Vec3, 8> Corners() const;
};

/// GPU-ready vertex of lit triangles (interleaved, 28 bytes).
struct ShadedVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
};

/// GPU-ready vertex of unlit line segments (interleaved, 16 bytes).
struct LineVertex {
    float position[3];
    std::uint8_t color[4];
};

/// Everything one frame draws, in world coordinates. Lines are pairs of
/// vertices (one segment each). Triangles with a vertex alpha below 255 are
/// listed apart: they are blended over the rest, farthest first.
struct RenderList {
    std::vector<ShadedVertex> triangleVertices;
    std::vector<std::uint32_t> triangleIndices;
    std::vector<std::uint32_t> translucentIndices;
    std::vector<LineVertex> lineVertices;
    Bounds bounds;

    bool IsEmpty() const {
        return triangleIndices.empty() && translucentIndices.empty() && lineVertices.empty();
    }
};

} // namespace velmor::internal
