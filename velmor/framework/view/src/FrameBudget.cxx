/*
 * Works out how many triangles a frame may hold from its pixel count. When a frame holds more, it
 * builds the message that explains why the frame is not drawn. TriangleBudgetExceeded calls
 * TriangleBudget, so the check and the message use the same limit.
 */
#include "FrameBudget.hxx"

#include <algorithm>

namespace velmor::internal {

namespace {
constexpr std::uint64_t theTrianglesPerPixel = 16;
} // namespace

std::uint64_t TriangleBudget(std::uint32_t width, std::uint32_t height) {
    // Each side is widened to 64 bits before the product, so 1920 x 1080 gives an exact 33177600.
    // Pictures of up to 1024 x 1024 pixels (1048576 x 16 = 16777216) get the floor.
    return std::max(TriangleBudgetFloor,
                    std::uint64_t(width) * std::uint64_t(height) * theTrianglesPerPixel);
}

std::string TriangleBudgetExceeded(std::uint64_t triangles, std::uint32_t width,
                                   std::uint32_t height) {
    const std::uint64_t budget = TriangleBudget(width, height);
    if (triangles <= budget) {
        return std::string();
    }
    return "the model is too large to draw: it has " + std::to_string(triangles) +
           " triangles to draw, more than the " + std::to_string(budget) + " a picture of " +
           std::to_string(width) + " x " + std::to_string(height) + " pixels is drawn with";
}

} // namespace velmor::internal
