#pragma once

#include "CameraModel.hxx"
#include "FrameTiles.hxx"
#include "PixelImage.hxx"
#include "RenderGeometry.hxx"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velmor::internal {

class OsMesaContext;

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

/// Draws render lists into an OSMesa context and reads the pixels back. The
/// last uploaded list stays on the GPU, so drawing the same list again costs
/// no upload.
class OffscreenRenderer {
public:
    /// A renderer with its own GL context, or null with the reason in `error`.
    static std::unique_ptr<OffscreenRenderer> Create(std::string& error);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Multisample count used for an antialiasing mode (before the GL's own limit).
    static int SamplesFor(int antialiasingMode);

    /// Tile side of large frames: the multisampled buffers of a tile take
    /// 32 bytes per pixel, 512 MB at this size.
    static constexpr std::uint32_t DefaultTileSize = 4096;

    /// Gives the memory (layout.height * layout.rowBytes bytes) a picture is
    /// read into; may throw (the exception passes through Render).
    using PixelDestination = std::function<std::uint8_t*(const PixelLayout& layout)>;

    /// Renders `list` (may be null: background only) into the memory that
    /// `destination` gives, in PixelImage's layout (top row first). Any
    /// size the memory allows is drawn: in tiles when it is larger than a
    /// tile. False with the reason in `error` when a framebuffer cannot be
    /// had even for small tiles, or the picture's size cannot be addressed.
    bool Render(const std::shared_ptr<const RenderList>& list, const CameraModel& camera,
                const FrameSettings& settings, const PixelDestination& destination,
                std::string& error);
    /// The same into `image`.
    bool Render(const std::shared_ptr<const RenderList>& list, const CameraModel& camera,
                const FrameSettings& settings, PixelImage& image, std::string& error);

    /// Draws a tiny antialiased frame of shaded triangles and lines, so that
    /// the GL compiles the code of that pipeline now (a large part of the
    /// first frame's time) rather than during the first real frame. Then,
    /// unless either side is 0, allocates the buffers of antialiased frames
    /// of frameWidth x frameHeight pixels, which the first such frame would
    /// otherwise wait for (the GL clears large buffers page by page).
    bool WarmUp(std::uint32_t frameWidth, std::uint32_t frameHeight, std::string& error);

    /// Drops the uploaded list and unbinds the context from the calling
    /// thread, so the renderer can be used on another one. False when the
    /// context is bound on another thread (it then cannot move).
    bool Detach();

private:
    struct GlState;
    OffscreenRenderer(std::unique_ptr<OsMesaContext> context, std::unique_ptr<GlState> gl);

    void Upload(const std::shared_ptr<const RenderList>& list);
    /// Puts the translucent triangles on the GPU sorted for this frame.
    void UploadTranslucentFarthestFirst(const RenderList& list, const Vec3& viewDirection);
    void Draw(const RenderList& list, const CameraModel& camera, double aspect,
              const Mat4& tileProjection);
    /// Prepares the frame target for tiles of at most the given size,
    /// halving it while the GL cannot allocate one; false with the reason.
    bool PrepareTiles(const FrameSettings& settings, int samples, std::uint32_t& tileSize,
                      std::string& error);
    void ReadTile(const FrameTile& tile, const PixelLayout& layout, std::uint8_t* pixels);

    std::unique_ptr<OsMesaContext> myContext;
    std::unique_ptr<GlState> myGl;
};

} // namespace velmor::internal
