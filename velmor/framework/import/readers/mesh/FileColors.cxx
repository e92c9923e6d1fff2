/*
 * Passes a file's colour through ModelData_ColorRule::FromFile and, when the rule reports a
 * problem, adds one warning prefixed with the caller's name for the colour; returns the judged
 * colour, which may be empty.
 */
#include "FileColors.hxx"

#include <velmor/ModelData_ColorRule.hxx>

namespace velmor::internal {

std::optional<ModelData_Color> ColorFromFile(double red, double green, double blue, double alpha,
                                             const std::string& what,
                                             std::vector<std::string>& warnings) {
    ModelData_ColorRule::FileColor judged = ModelData_ColorRule::FromFile(red, green, blue, alpha);
    if (!judged.problem.empty()) {
        warnings.push_back(what + " " + judged.problem);
    }
    return judged.color;
}

} // namespace velmor::internal
