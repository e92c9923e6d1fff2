#include "FileColors.hxx"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace velmor::internal {

std::optional<ModelData_Color> ColorFromFile(double red, double green, double blue, double alpha,
                                             const std::string& what,
                                             std::vector<std::string>& warnings) {
    const double given[4] = {red, green, blue, alpha};
    bool clamped = false;
    float values[4];
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(given[i])) {
            warnings.push_back(what + " is not a number and is skipped");
            return std::nullopt;
        }
        const double inRange = std::clamp(given[i], 0.0, 1.0);
        clamped = clamped || inRange != given[i];
        values[i] = static_cast<float>(inRange);
    }
    if (clamped) {
        std::ostringstream text;
        text << what << " (" << red << ", " << green << ", " << blue;
        if (alpha != 1.0) {
            text << ", " << alpha;
        }
        text << ") lies outside 0..1 and is clamped";
        warnings.push_back(text.str());
    }
    return ModelData_Color(values[0], values[1], values[2], values[3]);
}

} // namespace velmor::internal
