/*
 * Implements appearances, whose data lives in ModelData_AppearanceImpl as an optional surface
 * colour, an optional curve colour and a texture. Getters go through ImplOf and fall back to a
 * default value on a null object. Setters go through CheckedImplOf, passing the method name for
 * its message. Colours are checked by CheckedColor before being stored, so a refused colour throws
 * and leaves the old value in place.
 */
#include <velmor/ModelData_Appearance.hxx>

#include "internal/ModelData_ColorCheck.hxx"
#include "internal/ModelData_ObjectImpl.hxx"

#include <optional>
#include <stdexcept>
#include <string>

namespace velmor {

namespace internal {
// A colour counts as unset when its optional is empty, while the texture relies on its own null
// state instead.
class ModelData_AppearanceImpl : public ModelData_BaseObjectImpl {
public:
    std::optional<ModelData_Color> mySurface;
    std::optional<ModelData_Color> myCurve;
    ModelData_Texture myTexture;
};
} // namespace internal

using namespace internal;

namespace {
const ModelData_Color& CheckedColor(const ModelData_Color& color, const char* what) {
    // Throws std::invalid_argument naming the caller when IsValidColor refuses the colour.
    // Otherwise it returns the same reference, so it can feed an assignment directly.
    if (!IsValidColor(color)) {
        throw std::invalid_argument(std::string(what) +
                                    ": colour components must lie between 0 and 1");
    }
    return color;
}
} // namespace

ModelData_Appearance::ModelData_Appearance(Base_PublicObject::InitializedTag)
    : ModelData_BaseObject(new ModelData_AppearanceImpl()) {}

// Gives the surface and the curve the same colour. An invalid colour throws from SetSurfaceColor,
// before the curve colour is set.
ModelData_Appearance::ModelData_Appearance(const ModelData_Color& color)
    : ModelData_Appearance(Base_PublicObject::initialized) {
    SetSurfaceColor(color);
    SetCurveColor(color);
}

bool ModelData_Appearance::HasSurfaceColor() const {
    const auto* impl = ImplOf<ModelData_AppearanceImpl>(*this);
    return impl && impl->mySurface;
}

// Returns a default ModelData_Color both on a null object and when no surface colour is set; use
// HasSurfaceColor to tell the two apart.
ModelData_Color ModelData_Appearance::SurfaceColor() const {
    const auto* impl = ImplOf<ModelData_AppearanceImpl>(*this);
    return impl && impl->mySurface ? *impl->mySurface : ModelData_Color();
}

void ModelData_Appearance::SetSurfaceColor(const ModelData_Color& color) {
    CheckedImplOf<ModelData_AppearanceImpl>(*this, "ModelData_Appearance::SetSurfaceColor")
        .mySurface = CheckedColor(color, "ModelData_Appearance::SetSurfaceColor");
}

void ModelData_Appearance::UnsetSurfaceColor() {
    CheckedImplOf<ModelData_AppearanceImpl>(*this, "ModelData_Appearance::UnsetSurfaceColor")
        .mySurface.reset();
}

bool ModelData_Appearance::HasCurveColor() const {
    const auto* impl = ImplOf<ModelData_AppearanceImpl>(*this);
    return impl && impl->myCurve;
}

ModelData_Color ModelData_Appearance::CurveColor() const {
    const auto* impl = ImplOf<ModelData_AppearanceImpl>(*this);
    return impl && impl->myCurve ? *impl->myCurve : ModelData_Color();
}

void ModelData_Appearance::SetCurveColor(const ModelData_Color& color) {
    CheckedImplOf<ModelData_AppearanceImpl>(*this, "ModelData_Appearance::SetCurveColor").myCurve =
        CheckedColor(color, "ModelData_Appearance::SetCurveColor");
}

void ModelData_Appearance::UnsetCurveColor() {
    CheckedImplOf<ModelData_AppearanceImpl>(*this, "ModelData_Appearance::UnsetCurveColor")
        .myCurve.reset();
}

// A texture counts as present only when the stored one is not null, so after SetTexture with a
// null texture HasTexture is false, just as after UnsetTexture.
bool ModelData_Appearance::HasTexture() const {
    const auto* impl = ImplOf<ModelData_AppearanceImpl>(*this);
    return impl && !impl->myTexture.IsNull();
}

ModelData_Texture ModelData_Appearance::Texture() const {
    const auto* impl = ImplOf<ModelData_AppearanceImpl>(*this);
    // Unlike the colour getters, this returns the stored texture even when it is null.
    return impl ? impl->myTexture : ModelData_Texture();
}

void ModelData_Appearance::SetTexture(const ModelData_Texture& texture) {
    CheckedImplOf<ModelData_AppearanceImpl>(*this, "ModelData_Appearance::SetTexture").myTexture =
        texture;
}

void ModelData_Appearance::UnsetTexture() {
    CheckedImplOf<ModelData_AppearanceImpl>(*this, "ModelData_Appearance::UnsetTexture")
        .myTexture.Nullify();
}

} // namespace velmor
