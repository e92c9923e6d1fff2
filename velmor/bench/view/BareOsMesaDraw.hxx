#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/// The least a program can do to draw lit, coloured, indexed triangles
/// offscreen and read them back: one OSMesa context, a 4-sample framebuffer
/// resolved by a blit, one shader, data uploaded once. The yardstick for the
/// view library's frame cost.
class BareOsMesaDraw {
public:
    struct Vertex {
        float position[3];
        float normal[3];
        std::uint8_t color[4];
    };

    BareOsMesaDraw(std::uint32_t width, std::uint32_t height, int samples);
    ~BareOsMesaDraw();

    /// Puts the triangles on the GPU (not part of a frame).
    void Upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    /// Draws through viewProjection (column-major) and reads RGB rows back.
    void DrawAndRead(const float viewProjection[16], const float view[16],
                     std::vector<std::uint8_t>& pixels);

private:
    struct Gl;
    std::unique_ptr<Gl> myGl;
};
