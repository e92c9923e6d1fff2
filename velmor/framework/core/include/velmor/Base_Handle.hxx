// Counted reference to a Base_HandledObject.
#ifndef VELMOR_BASE_HANDLE_HXX
#define VELMOR_BASE_HANDLE_HXX

#include <velmor/Base_HandledObject.hxx>

namespace velmor {
namespace internal {

/// Intrusive counted reference: copies share the object, the last one to go
/// deletes it. Increment()/Decrement() move the count by hand for callers
/// that keep raw pointers across a boundary.
class VELMOR_CORE_EXPORT Base_Handle {
public:
    Base_Handle() noexcept = default;
    /// Takes a new share of object (null allowed).
    explicit Base_Handle(Base_HandledObject* object) noexcept;
    Base_Handle(const Base_Handle& other) noexcept;
    Base_Handle(Base_Handle&& other) noexcept;
    Base_Handle& operator=(const Base_Handle& other) noexcept;
    Base_Handle& operator=(Base_Handle&& other) noexcept;
    ~Base_Handle();

    Base_HandledObject* Get() const noexcept { return myObject; }
    bool IsNull() const noexcept { return myObject == nullptr; }
    /// Drops the share; the handle becomes null.
    void Reset() noexcept;

    /// Adds one to the object's count (null does nothing).
    void Increment() const noexcept;
    /// Removes one from the object's count and deletes it at zero; the
    /// handle itself still points at it, so pair it with Increment().
    void Decrement() const noexcept;

    bool operator==(const Base_Handle& other) const noexcept { return myObject == other.myObject; }
    bool operator!=(const Base_Handle& other) const noexcept { return myObject != other.myObject; }

private:
    Base_HandledObject* myObject = nullptr;
};

} // namespace internal
} // namespace velmor

#endif
