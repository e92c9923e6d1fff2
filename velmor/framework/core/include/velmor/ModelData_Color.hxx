// RGBA colour, four floats.
#ifndef VELMOR_MODELDATA_COLOR_HXX
#define VELMOR_MODELDATA_COLOR_HXX

#include <velmor/Base_Macros.hxx>

namespace velmor {

/// Colour of exactly 16 bytes: red, green, blue, alpha as floats in 0..1
/// (components 0 to 3). Default: opaque black (0, 0, 0, 1).
class VELMOR_CORE_EXPORT ModelData_Color {
public:
    ModelData_Color() = default;
    ModelData_Color(float r, float g, float b, float a = 1.0f) : myValues{r, g, b, a} {}

    /// Sets component index (0 red .. 3 alpha); throws std::out_of_range
    /// for any other index.
    void SetValue(int index, float value);
    /// Component index (0 red .. 3 alpha); throws std::out_of_range otherwise.
    float Value(int index) const;

    float R() const { return myValues[0]; }
    float G() const { return myValues[1]; }
    float B() const { return myValues[2]; }
    float A() const { return myValues[3]; }

    bool operator==(const ModelData_Color& o) const {
        return myValues[0] == o.myValues[0] && myValues[1] == o.myValues[1] &&
               myValues[2] == o.myValues[2] && myValues[3] == o.myValues[3];
    }
    bool operator!=(const ModelData_Color& o) const { return !(*this == o); }

private:
    float myValues[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

static_assert(sizeof(ModelData_Color) == 16, "ModelData_Color crosses bindings as 16 bytes");

} // namespace velmor

#endif
