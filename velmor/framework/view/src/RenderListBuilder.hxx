#pragma once

#include "RenderGeometry.hxx"

#include <gp_Trsf.hxx>

namespace velmor::internal {

/// How a node's geometry is drawn.
enum class DrawStyle {
    Wireframe,       ///< edges and lines only; meshes without edges show their triangles
    Shaded,          ///< lit faces and lines
    ShadedWithEdges, ///< lit faces, edges on top, lines
};

/// Flattens node geometry into one world-space RenderList, so that a frame is
/// a single upload and a few draw calls however deep the scene graph is.
class RenderListBuilder {
public:
    /// Appends the geometry placed by `placement` (node to world); what
    /// carries no colour of its own takes the inherited one.
    void Add(const NodeGeometry& geometry, const gp_Trsf& placement, DrawStyle style,
             const InheritedColors& inherited = {});

    /// The list built so far; the builder starts over empty.
    RenderList Take();

private:
    void AddFaces(const TriangleSet& faces, const gp_Trsf& placement, const RgbaColor& color);
    void AddTriangleOutlines(const TriangleSet& faces, const gp_Trsf& placement);
    void AddPolylines(const PolylineSet& lines, const gp_Trsf& placement, const RgbaColor& color);
    /// Lists a triangle by its three vertex indices, translucent or not.
    void AddTriangleIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void AddSegment(const Vec3& a, const Vec3& b, const std::uint8_t color[4]);

    RenderList myList;
};

} // namespace velmor::internal
