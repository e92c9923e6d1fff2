// Base handle of instances, assemblies and parts.
#ifndef VELMOR_MODELDATA_SCENEGRAPHELEMENT_HXX
#define VELMOR_MODELDATA_SCENEGRAPHELEMENT_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_PMITable.hxx>

namespace velmor {

/// Element of a model's scene graph: a part, an assembly or an instance.
/// Any element may carry one PMI table.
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
};

} // namespace velmor

#endif
