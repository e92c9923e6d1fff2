#pragma once

#include "CameraModel.hxx"
#include "PixelImage.hxx"
#include "RenderGeometry.hxx"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velmor::internal {

/// Size, background and antialiasing of one frame.
struct FrameSettings {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// Straight RGBA; an alpha below 1 makes the picture RGBA.
    RgbaColor background{0.0f, 0.0f, 0.0f, 1.0f};
    /// 0 none, 1 two samples, 2 and above four samples per pixel.
    int antialiasingMode = 0;
    /// Largest tile side a frame is drawn in (0: the renderer's choice,
    /// OffscreenRenderer::DefaultTileSize). Pictures larger than a tile are
    /// drawn tile by tile into one picture that equals a one-piece frame.
    std::uint32_t maxTileSize = 0;
};

/// What viewports draw with. The implementation (OffscreenRenderer, on
/// OSMesa) lives in the renderer module, which the view library loads when
/// the first renderer is made (RendererModule).
class FrameRenderer {
public:
    virtual ~FrameRenderer();

    /// Gives the memory (layout.height * layout.rowBytes bytes) a picture is
    /// read into; may throw (the exception passes through Render).
    using PixelDestination = std::function<std::uint8_t*(const PixelLayout& layout)>;

    /// Renders `list` (may be null: background only) into the memory that
    /// `destination` gives, in PixelImage's layout (top row first). Any
    /// size the memory allows is drawn: in tiles when it is larger than a
    /// tile. False with the reason in `error` when a framebuffer cannot be
    /// had even for small tiles, or the picture's size cannot be addressed.
    virtual bool Render(const std::shared_ptr<const RenderList>& list, const CameraModel& camera,
                        const FrameSettings& settings, const PixelDestination& destination,
                        std::string& error) = 0;

    /// Draws a tiny antialiased frame of shaded triangles and lines, so that
    /// the GL compiles the code of that pipeline now (a large part of the
    /// first frame's time) rather than during the first real frame. Then,
    /// unless either side is 0, allocates the buffers of antialiased frames
    /// of frameWidth x frameHeight pixels, which the first such frame would
    /// otherwise wait for (the GL clears large buffers page by page).
    virtual bool WarmUp(std::uint32_t frameWidth, std::uint32_t frameHeight,
                        std::string& error) = 0;

    /// Drops the uploaded list and unbinds the context from the calling
    /// thread, so the renderer can be used on another one. False when the
    /// context is bound on another thread (it then cannot move).
    virtual bool Detach() = 0;

protected:
    FrameRenderer() = default;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;
};

} // namespace velmor::internal
