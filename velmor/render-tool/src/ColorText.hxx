// Background colours given on the command line.
#ifndef VELMOR_RENDER_COLORTEXT_HXX
#define VELMOR_RENDER_COLORTEXT_HXX

#include <velmor/ModelData_Color.hxx>

#include <optional>
#include <string>

namespace velmor::render {

/// Parses "#RRGGBB", "#RRGGBBAA" (hex digits, any case) or "r,g,b" /
/// "r,g,b,a" (numbers from 0 to 1). Alpha defaults to 1 (opaque).
std::optional<ModelData_Color> ParseColor(const std::string& text);

/// What ParseColor accepts, for help and error texts.
const char* ColorSyntaxText();

} // namespace velmor::render

#endif
