// The one rule for colours that come from outside the framework.
#ifndef VELMOR_MODELDATA_COLORRULE_HXX
#define VELMOR_MODELDATA_COLORRULE_HXX

#include <velmor/Base_Macros.hxx>
#include <velmor/ModelData_Color.hxx>

#include <optional>
#include <string>

namespace velmor {

/// How colours given from outside become ModelData_Color values, the same
/// for every file format and every caller (see "Colours from outside" in
/// the core README):
/// - a component that is not a finite number: a file's colour is skipped
///   (what it colours keeps the colour it inherits), a caller's is refused;
/// - a finite component outside 0..1: a file's colour is clamped into 0..1,
///   a caller's is refused.
/// A file's colour that is skipped or clamped gets one warning, which the
/// reader makes of Problem.
class VELMOR_CORE_EXPORT ModelData_ColorRule {
public:
    /// What a colour read from a file becomes.
    struct FileColor {
        /// The colour to use; empty when it is skipped.
        std::optional<ModelData_Color> color;
        /// Empty when the colour is used as given; otherwise the end of the
        /// one warning about it, e.g. "is not a number and is skipped" or
        /// "(7, 0.45, 255) lies outside 0..1 and is clamped to (1, 0.45, 1)".
        std::string problem;
    };

    /// A colour a file gives: red, green, blue and alpha (1 when the format
    /// has none), as the file says them.
    static FileColor FromFile(double red, double green, double blue, double alpha = 1.0);

    /// A colour a caller gives (command line, bindings): the colour when
    /// every component is a finite number in 0..1; otherwise nothing and
    /// the reason in problem ("a component is not a number", "a component
    /// lies outside 0..1").
    static std::optional<ModelData_Color> FromCaller(double red, double green, double blue,
                                                     double alpha, std::string& problem);
};

} // namespace velmor

#endif
