/*
 * Base class of the data objects that keep a name in ModelData_BaseObjectImpl.
 */
#include <velmor/ModelData_BaseObject.hxx>

#include "internal/ModelData_ObjectImpl.hxx"

namespace velmor {

ModelData_BaseObject::ModelData_BaseObject(internal::ModelData_BaseObjectImpl* impl) noexcept
    : Base_PublicObject(impl) {}

Base_UTF16String ModelData_BaseObject::Name() const {
    const auto* impl = internal::ImplOf<internal::ModelData_BaseObjectImpl>(*this);
    return impl ? impl->myName : Base_UTF16String();
}

void ModelData_BaseObject::SetName(const Base_UTF16String& name) {
    // On a null object SetName does nothing instead of throwing, unlike the setters that use
    // CheckedImplOf.
    if (auto* impl = internal::ImplOf<internal::ModelData_BaseObjectImpl>(*this)) {
        impl->myName = name;
    }
}

} // namespace velmor
