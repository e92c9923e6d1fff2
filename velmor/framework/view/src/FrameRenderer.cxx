#include "FrameRenderer.hxx"

namespace velmor::internal {

// The one out-of-line member: the interface's type information lives here.
FrameRenderer::~FrameRenderer() = default;

} // namespace velmor::internal
