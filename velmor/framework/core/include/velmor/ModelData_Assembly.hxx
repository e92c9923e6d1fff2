// Group of instances.
#ifndef VELMOR_MODELDATA_ASSEMBLY_HXX
#define VELMOR_MODELDATA_ASSEMBLY_HXX

#include <velmor/ModelData_Instance.hxx>

#include <cstddef>
#include <vector>

namespace velmor {

/// An assembly's children are instances, kept in the order they were added.
class VELMOR_CORE_EXPORT ModelData_Assembly : public ModelData_SceneGraphElement {
public:
    ModelData_Assembly() noexcept = default;
    /// New empty assembly.
    explicit ModelData_Assembly(const Base_UTF16String& name);
    /// The assembly behind a generic handle, or null when it is another kind.
    static ModelData_Assembly Cast(const ModelData_SceneGraphElement& element);

    /// Adds an instance of element with the placement; returns it. Throws
    /// std::invalid_argument for a null element or one that already
    /// contains this assembly (a cycle).
    ModelData_Instance AddInstance(const ModelData_SceneGraphElement& element,
                                   const gp_Trsf& transformation = gp_Trsf(),
                                   const Base_UTF16String& name = Base_UTF16String());
    /// Adds an existing instance (shared, not copied). Same checks.
    void AddInstance(const ModelData_Instance& instance);

    std::size_t NumberOfInstances() const;
    /// Children in the order they were added.
    std::vector<ModelData_Instance> Instances() const;
};

} // namespace velmor

#endif
