#pragma once

#include "GlObjects.hxx"

#include <cstdint>
#include <string>

namespace velmor::internal {

/// The framebuffer a frame (or one tile of it) is drawn into: RGBA8 colour
/// with 24-bit depth, multisampled when antialiasing asks for samples, and a
/// single-sample buffer the multisampled one is resolved into for reading.
class FrameTarget {
public:
    /// (Re)allocates for the size and sample count when they changed; false
    /// with the reason when the GL cannot provide such a buffer.
    bool Prepare(std::uint32_t width, std::uint32_t height, int samples, std::string& error);
    /// Binds the buffer to draw into, with the given viewport (which may
    /// reach beyond the buffer: it then shows the buffer's part of it).
    void BindForDrawing(GLint x, GLint y, GLsizei width, GLsizei height) const;
    /// Resolves the samples of the lower left width x height pixels (if
    /// multisampled) and binds the single-sample result for reading.
    void BindForReading(std::uint32_t width, std::uint32_t height) const;
    /// Forgets the buffers without deleting them (GlName::Abandon).
    void Abandon() noexcept;

private:
    void Release();

    std::uint32_t myWidth = 0;
    std::uint32_t myHeight = 0;
    int mySamples = -1;
    GlFramebuffer myDrawFramebuffer;
    GlRenderbuffer myDrawColor;
    GlRenderbuffer myDrawDepth;
    GlFramebuffer myResolveFramebuffer;
    GlRenderbuffer myResolveColor;
};

} // namespace velmor::internal
