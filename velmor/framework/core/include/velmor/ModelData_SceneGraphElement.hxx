// Base handle of instances, assemblies and parts.
#ifndef VELMOR_MODELDATA_SCENEGRAPHELEMENT_HXX
#define VELMOR_MODELDATA_SCENEGRAPHELEMENT_HXX

#include <velmor/ModelData_Appearance.hxx>
#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_PMITable.hxx>

namespace velmor {

/// Element of a model's scene graph: a part, an assembly or an instance.
/// Any element may carry one PMI table and one appearance.
///
/// Which colour a face is drawn in: the nearest appearance that sets a
/// surface colour wins (curve colours alike for free edges), in this order:
/// the face itself, the sub-shapes of its body that contain it
/// (ModelData_BRepRepresentation::SetAppearance), the body, the instance
/// that places the part, the part, then the instances and assemblies above,
/// innermost first; the renderer's default colour when none sets one. An
/// instance thus overrides the colour of the part (or assembly) it places,
/// but not colours set inside the part's geometry.
class VELMOR_CORE_EXPORT ModelData_SceneGraphElement : public ModelData_BaseObject {
public:
    ModelData_SceneGraphElement() noexcept = default;
    explicit ModelData_SceneGraphElement(internal::ModelData_BaseObjectImpl* impl) noexcept
        : ModelData_BaseObject(impl) {}

    bool IsPart() const;
    bool IsAssembly() const;
    bool IsInstance() const;

    /// The element's PMI table (null when it has none).
    ModelData_PMITable PMI() const;
    /// Attaches a table (a null table removes it).
    void SetPMI(const ModelData_PMITable& table);

    /// The element's own appearance (null when it has none).
    ModelData_Appearance Appearance() const;
    /// Sets the element's appearance (a null one removes it).
    void SetAppearance(const ModelData_Appearance& appearance);
};

} // namespace velmor

#endif
