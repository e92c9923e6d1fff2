#pragma once

#include "RenderGeometry.hxx"

#include <gp_Trsf.hxx>

#include <memory>

namespace velmor::internal {

/// How a node's geometry is drawn.
enum class DrawStyle {
    Wireframe,       ///< edges and lines only; meshes without edges show their triangles
    Shaded,          ///< lit faces and lines
    ShadedWithEdges, ///< lit faces, edges on top, lines
};

/// Flattens node geometry into one RenderList, so that a frame is a single
/// upload and a few draw calls however deep the scene graph is. Geometry
/// added with Add is copied into world coordinates; geometry added with
/// AddInstance is kept once (per geometry object, set and texture) in its
/// own coordinates and drawn once per placement, except its translucent
/// parts, which are copied like Add's (they are sorted per frame).
/// Storage grows geometrically: building is linear in what is added.
class RenderListBuilder {
public:
    RenderListBuilder();
    ~RenderListBuilder();
    RenderListBuilder(const RenderListBuilder&) = delete;
    RenderListBuilder& operator=(const RenderListBuilder&) = delete;

    /// Appends the geometry placed by `placement` (node to world); what
    /// carries no colour of its own takes the inherited one.
    void Add(const NodeGeometry& geometry, const gp_Trsf& placement, DrawStyle style,
             const InheritedColors& inherited = {});

    /// Adds one more placement of `geometry`, which must stay alive and
    /// unchanged until Take.
    void AddInstance(const NodeGeometry& geometry, const gp_Trsf& placement, DrawStyle style,
                     const InheritedColors& inherited = {});

    /// The list built so far; the builder starts over empty.
    RenderList Take();

private:
    struct State;
    std::unique_ptr<State> my;
};

} // namespace velmor::internal
