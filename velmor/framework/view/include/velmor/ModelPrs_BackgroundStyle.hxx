// Background of a viewport.
#ifndef VELMOR_MODELPRS_BACKGROUNDSTYLE_HXX
#define VELMOR_MODELPRS_BACKGROUNDSTYLE_HXX

#include <velmor/ModelData_Color.hxx>

namespace velmor {

/// A plain colour background. An alpha below 1 makes grabbed pictures RGBA
/// (the background keeps that alpha; drawn objects are opaque).
class ModelPrs_BackgroundStyle {
public:
    /// Opaque black.
    ModelPrs_BackgroundStyle() {
        for (int i = 0; i < 4; ++i) {
            myColor.SetValue(i, 0.0f);
        }
        myColor.SetValue(3, 1.0f);
    }
    /// A plain colour.
    explicit ModelPrs_BackgroundStyle(const ModelData_Color& color) : myColor(color) {}

    const ModelData_Color& Color() const { return myColor; }

private:
    ModelData_Color myColor;
};

} // namespace velmor

#endif
