// Placed occurrence of a part or assembly.
#ifndef VELMOR_MODELDATA_INSTANCE_HXX
#define VELMOR_MODELDATA_INSTANCE_HXX

#include <velmor/ModelData_SceneGraphElement.hxx>

#include <gp_Trsf.hxx>

namespace velmor {

/// An instance places its referenced element (part or assembly) with a
/// transformation relative to the parent assembly.
class VELMOR_CORE_EXPORT ModelData_Instance : public ModelData_SceneGraphElement {
public:
    ModelData_Instance() noexcept = default;
    /// New instance of reference (a part or an assembly; null is allowed
    /// and has nothing to visit). Throws std::invalid_argument when
    /// reference is itself an instance.
    explicit ModelData_Instance(const ModelData_SceneGraphElement& reference,
                                const gp_Trsf& transformation = gp_Trsf(),
                                const Base_UTF16String& name = Base_UTF16String());
    /// The instance behind a generic handle, or null when it is another kind.
    static ModelData_Instance Cast(const ModelData_SceneGraphElement& element);

    /// The placed element.
    ModelData_SceneGraphElement Reference() const;
    /// Same rules as the constructor; also throws std::invalid_argument when
    /// reference contains this instance (a cycle).
    void SetReference(const ModelData_SceneGraphElement& reference);
    /// Placement relative to the parent.
    gp_Trsf Transformation() const;
    void SetTransformation(const gp_Trsf& transformation);
};

} // namespace velmor

#endif
