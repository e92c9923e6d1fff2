// Numbers given on the command line.
#ifndef VELMOR_RENDER_NUMBERTEXT_HXX
#define VELMOR_RENDER_NUMBERTEXT_HXX

#include <cstdint>
#include <optional>
#include <string>

namespace velmor::render {

/// A whole number in decimal digits only ("640"; not "+640", "0x10", "6.4e2"
/// or " 640") from minimum to maximum.
std::optional<std::uint32_t> ParseWholeNumber(const std::string& text, std::uint32_t minimum,
                                              std::uint32_t maximum);

/// The longest time limit: 2^31 - 1 seconds (68 years).
constexpr std::uint32_t MaximumSeconds = 2147483647;

/// A number of seconds from 0 to MaximumSeconds in decimal digits, with at
/// most one point between digits ("30", "0.5").
std::optional<double> ParseSeconds(const std::string& text);

/// One shard of a run split over count runs: "K/N", whole numbers with
/// 0 <= K < N <= 1000000.
struct Shard {
    std::uint32_t index = 0;
    std::uint32_t count = 1;
};
std::optional<Shard> ParseShard(const std::string& text);

/// The largest number of shards.
constexpr std::uint32_t MaximumShards = 1000000;

} // namespace velmor::render

#endif
