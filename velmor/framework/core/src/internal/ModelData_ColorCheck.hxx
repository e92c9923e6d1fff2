// The one rule for colour components the data model accepts.
#ifndef VELMOR_INTERNAL_MODELDATA_COLORCHECK_HXX
#define VELMOR_INTERNAL_MODELDATA_COLORCHECK_HXX

#include <velmor/ModelData_Color.hxx>

#include <cmath>

namespace velmor {
namespace internal {

/// True when every component is a number in 0..1.
inline bool IsValidColor(const ModelData_Color& color) {
    for (int i = 0; i < 4; ++i) {
        const float value = color.Value(i);
        if (!std::isfinite(value) || value < 0.0f || value > 1.0f) {
            return false;
        }
    }
    return true;
}

} // namespace internal
} // namespace velmor

#endif
