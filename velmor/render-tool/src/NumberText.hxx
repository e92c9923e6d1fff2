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

/// A number of seconds, 0 or more, in decimal ("30", "0.5").
std::optional<double> ParseSeconds(const std::string& text);

} // namespace velmor::render

#endif
