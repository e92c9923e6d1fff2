// How the renderer's vertex arrays read their buffers: the attribute
// layouts of triangle and line vertices, and of per-instance placements.
#ifndef VELMOR_VIEW_GLVERTEXLAYOUTS_HXX
#define VELMOR_VIEW_GLVERTEXLAYOUTS_HXX

#include "GlApi.hxx"
#include "RenderGeometry.hxx"

#include <cstddef>

namespace velmor::internal {

/// A byte offset into the bound buffer, as the GL's pointer arguments take it.
inline void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

/// The bound vertex array reads ShadedVertex records from the bound array buffer.
void DescribeTriangleLayout();

/// The bound vertex array reads LineVertex records from the bound array buffer.
void DescribeLineLayout();

/// Points the bound vertex array's instance attributes at the instances
/// of range (in the instance buffer), or leaves them at their current
/// values (SetWorldInstance) for a range in world coordinates.
void DescribeInstances(const DrawRange& range, GLuint instanceBuffer);

} // namespace velmor::internal

#endif
