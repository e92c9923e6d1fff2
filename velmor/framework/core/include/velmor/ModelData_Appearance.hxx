// How a model element, body, face or edge looks: its colours.
#ifndef VELMOR_MODELDATA_APPEARANCE_HXX
#define VELMOR_MODELDATA_APPEARANCE_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_Color.hxx>

namespace velmor {

/// Colours of what it is attached to: a surface colour for faces and a
/// curve colour for free edges and wireframe bodies, each with alpha (1 is
/// opaque, below 1 translucent). Either may be unset, so that an appearance
/// can change one and let the other come from further up (see
/// ModelData_SceneGraphElement::Appearance for the order). A default-built
/// appearance is null: nothing set. Copies share one object.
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
};

} // namespace velmor

#endif
