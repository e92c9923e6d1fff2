// How a model element, body, face or edge looks: its colours and texture.
#ifndef VELMOR_MODELDATA_APPEARANCE_HXX
#define VELMOR_MODELDATA_APPEARANCE_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Texture.hxx>

namespace velmor {

/// Colours of what it is attached to: a surface colour for faces and a
/// curve colour for free edges and wireframe bodies, each with alpha (1 is
/// opaque, below 1 translucent), and a base-colour texture for the triangle
/// sets below it that have texture coordinates and no texture of their own.
/// Each may be unset, so that an appearance can change one and let the
/// others come from further up (see ModelData_SceneGraphElement::Appearance
/// for the order). A default-built appearance is null: nothing set. Copies
/// share one object.
class VELMOR_CORE_EXPORT ModelData_Appearance : public ModelData_BaseObject {
public:
    ModelData_Appearance() noexcept = default;
    /// New appearance with color for both surfaces and curves. Colour
    /// components outside 0..1 (or not numbers) throw std::invalid_argument,
    /// here and in the setters.
    explicit ModelData_Appearance(const ModelData_Color& color);
    /// New appearance with nothing set.
    explicit ModelData_Appearance(Base_PublicObject::InitializedTag);

    bool HasSurfaceColor() const;
    /// The surface colour (opaque black when unset).
    ModelData_Color SurfaceColor() const;
    void SetSurfaceColor(const ModelData_Color& color);
    void UnsetSurfaceColor();

    bool HasCurveColor() const;
    /// The curve colour (opaque black when unset).
    ModelData_Color CurveColor() const;
    void SetCurveColor(const ModelData_Color& color);
    void UnsetCurveColor();

    bool HasTexture() const;
    /// The texture (null when unset).
    ModelData_Texture Texture() const;
    /// A null texture unsets it.
    void SetTexture(const ModelData_Texture& texture);
    void UnsetTexture();
};

} // namespace velmor

#endif
