#pragma once

#include "FrameRenderer.hxx"
#include "FrameTiles.hxx"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmor::internal {

class OsMesaContext;

/// Draws render lists into an OSMesa context and reads the pixels back. The
/// last uploaded list stays on the GPU, so drawing the same list again costs
/// no upload.
class OffscreenRenderer final : public FrameRenderer {
public:
    /// A renderer with its own GL context, or null with the reason in `error`.
    static std::unique_ptr<OffscreenRenderer> Create(std::string& error);
    ~OffscreenRenderer() override;

    /// Multisample count used for an antialiasing mode (before the GL's own limit).
    static int SamplesFor(int antialiasingMode);

    /// Tile side of large frames: the multisampled buffers of a tile take
    /// 32 bytes per pixel, 512 MB at this size.
    static constexpr std::uint32_t DefaultTileSize = 4096;

    bool Render(const std::shared_ptr<const RenderList>& list, const CameraModel& camera,
                const FrameSettings& settings, const PixelDestination& destination,
                std::string& error) override;
    /// The same into `image`.
    bool Render(const std::shared_ptr<const RenderList>& list, const CameraModel& camera,
                const FrameSettings& settings, PixelImage& image, std::string& error);

    bool WarmUp(std::uint32_t frameWidth, std::uint32_t frameHeight, std::string& error) override;
    bool Detach() override;

private:
    struct GlState;
    OffscreenRenderer(std::unique_ptr<OsMesaContext> context, std::unique_ptr<GlState> gl);

    /// Puts the list (and its textures) on the GPU unless it is there;
    /// false with the reason when the textured program cannot be built.
    bool Upload(const std::shared_ptr<const RenderList>& list, std::string& error);
    /// Puts the translucent triangles on the GPU sorted for this frame.
    void UploadTranslucentFarthestFirst(const RenderList& list, const Vec3& viewDirection);
    void Draw(const RenderList& list, const CameraModel& camera, double aspect,
              const Mat4& tileProjection);
    /// Lit triangles of a GL vertex array, range by range, behind the edges
    /// drawn on them.
    void DrawShaded(unsigned int vertexArray, const std::vector<DrawRange>& ranges,
                    const Mat4& viewProjection, const Mat4& view);
    /// Prepares the frame target for tiles of at most the given size,
    /// halving it while the GL cannot allocate one; false with the reason.
    bool PrepareTiles(const FrameSettings& settings, int samples, std::uint32_t& tileSize,
                      std::string& error);
    void ReadTile(const FrameTile& tile, const PixelLayout& layout, std::uint8_t* pixels);

    std::unique_ptr<OsMesaContext> myContext;
    std::unique_ptr<GlState> myGl;
};

} // namespace velmor::internal
