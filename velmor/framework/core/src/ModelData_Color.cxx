/*
 * Gives bounds-checked access by index to the four colour components, throwing std::out_of_range
 * outside 0 to 3.
 */
#include <velmor/ModelData_Color.hxx>

#include <stdexcept>

namespace velmor {

void ModelData_Color::SetValue(int index, float value) {
    if (index < 0 || index > 3) {
        throw std::out_of_range("ModelData_Color::SetValue: index must be 0 to 3");
    }
    // The value is stored as given, with no range check.
    myValues[index] = value;
}

float ModelData_Color::Value(int index) const {
    if (index < 0 || index > 3) {
        throw std::out_of_range("ModelData_Color::Value: index must be 0 to 3");
    }
    return myValues[index];
}

} // namespace velmor
