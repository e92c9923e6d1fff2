// Named handle base of the data model.
#ifndef VELMOR_MODELDATA_BASEOBJECT_HXX
#define VELMOR_MODELDATA_BASEOBJECT_HXX

#include <velmor/Base_PublicObject.hxx>
#include <velmor/Base_UTF16String.hxx>

namespace velmor {
namespace internal {
class ModelData_BaseObjectImpl;
}

/// Handle on a named data-model object. Default-built handles are null; the
/// name of a null object is empty and setting it does nothing.
class VELMOR_CORE_EXPORT ModelData_BaseObject : public Base_PublicObject {
public:
    ModelData_BaseObject() noexcept = default;
    explicit ModelData_BaseObject(internal::ModelData_BaseObjectImpl* impl) noexcept;

    /// The object's name.
    Base_UTF16String Name() const;
    /// Renames the object (all handles see the new name).
    void SetName(const Base_UTF16String& name);
};

} // namespace velmor

#endif
