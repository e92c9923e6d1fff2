// Shared objects behind the data-model handles (private to VelmorCore).
#ifndef VELMOR_INTERNAL_MODELDATA_OBJECTIMPL_HXX
#define VELMOR_INTERNAL_MODELDATA_OBJECTIMPL_HXX

#include <velmor/Base_HandledObject.hxx>
#include <velmor/Base_PublicObject.hxx>
#include <velmor/Base_UTF16String.hxx>

namespace velmor {
namespace internal {

class ModelData_BaseObjectImpl : public Base_HandledObject {
public:
    ModelData_BaseObjectImpl() = default;
    explicit ModelData_BaseObjectImpl(const Base_UTF16String& name) : myName(name) {}

    Base_UTF16String myName;
};

/// Typed view of a handle's object; null when the handle is null or of another kind.
template <class T> T* ImplOf(const Base_PublicObject& handle) {
    return dynamic_cast<T*>(handle.Impl());
}

/// Like ImplOf, but a null or foreign handle is a caller error.
template <class T> T& CheckedImplOf(const Base_PublicObject& handle, const char* what);

} // namespace internal
} // namespace velmor

#include <stdexcept>
#include <string>

template <class T>
T& velmor::internal::CheckedImplOf(const Base_PublicObject& handle, const char* what) {
    T* impl = ImplOf<T>(handle);
    if (!impl) {
        throw std::logic_error(std::string(what) + ": the handle is null");
    }
    return *impl;
}

#endif
