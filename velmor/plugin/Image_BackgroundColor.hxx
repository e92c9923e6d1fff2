// Which background colours the writer draws: the rule its callers (the
// bindings' setters, Transfer) apply alike, and the command line's too.
#ifndef VELMOR_IMAGE_BACKGROUNDCOLOR_HXX
#define VELMOR_IMAGE_BACKGROUNDCOLOR_HXX

#include <velmor/ModelData_Color.hxx>

#include <string>

namespace velmor {
namespace internal {

/// Why color cannot be a picture's background, or "": each of its four
/// components must be a number from 0 to 1 (NaN and infinities are not).
/// The sentence names the colour, e.g. "the background colour (nan, 0, 0,
/// 1) is not a colour: each component must be a number from 0 to 1".
std::string Image_BackgroundColorProblem(const ModelData_Color& color);

} // namespace internal
} // namespace velmor

#endif
