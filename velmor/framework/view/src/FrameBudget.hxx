#pragma once

#include <cstdint>
#include <string>

namespace velmor::internal {

/// Most triangles a picture of width x height pixels is drawn with: 16 a
/// pixel, and at least TriangleBudgetFloor. More cannot change what a
/// picture shows by much, and drawing them takes longer than reading most
/// models (llvmpipe draws some millions of triangles a second).
std::uint64_t TriangleBudget(std::uint32_t width, std::uint32_t height);

/// The least TriangleBudget gives, whatever the picture's size.
constexpr std::uint64_t TriangleBudgetFloor = std::uint64_t(16) << 20;

/// Why a frame of `triangles` is not drawn at width x height, or empty
/// when it is within the budget.
std::string TriangleBudgetExceeded(std::uint64_t triangles, std::uint32_t width,
                                   std::uint32_t height);

} // namespace velmor::internal
