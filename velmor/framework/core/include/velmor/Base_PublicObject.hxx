// Public handle base of the framework's classes.
#ifndef VELMOR_BASE_PUBLICOBJECT_HXX
#define VELMOR_BASE_PUBLICOBJECT_HXX

#include <velmor/Base_Handle.hxx>

namespace velmor {

/// A handle on a shared internal::Base_HandledObject. Copies denote the same
/// object; a default-built handle is null. Destruction releases the share.
class VELMOR_CORE_EXPORT Base_PublicObject {
public:
    /// Tag for constructors that make a new object: `X x(Base_PublicObject::initialized);`
    enum InitializedTag { initialized };

    Base_PublicObject() noexcept = default;
    /// Takes a share of impl (null allowed).
    explicit Base_PublicObject(internal::Base_HandledObject* impl) noexcept : myHandle(impl) {}
    ~Base_PublicObject() = default;

    Base_PublicObject(const Base_PublicObject&) noexcept = default;
    Base_PublicObject(Base_PublicObject&&) noexcept = default;
    Base_PublicObject& operator=(const Base_PublicObject&) noexcept = default;
    Base_PublicObject& operator=(Base_PublicObject&&) noexcept = default;

    /// The shared object, or null.
    internal::Base_HandledObject* Impl() const noexcept { return myHandle.Get(); }
    /// The counted reference itself (not named Handle: OCCT defines that macro).
    const internal::Base_Handle& InternalHandle() const noexcept { return myHandle; }
    bool IsNull() const noexcept { return myHandle.IsNull(); }
    /// True when both handles denote the same object (two nulls are the same).
    bool IsSame(const Base_PublicObject& other) const noexcept {
        return myHandle.Get() == other.myHandle.Get();
    }
    /// Drops the share; the handle becomes null.
    void Nullify() noexcept { myHandle.Reset(); }

protected:
    /// Typed access for derived handles.
    template <class T> T* ImplAs() const noexcept { return static_cast<T*>(myHandle.Get()); }

private:
    internal::Base_Handle myHandle;
};

} // namespace velmor

#endif
