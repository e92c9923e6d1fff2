/*
 * Reference counting kept inside the object: each handle that holds a non-null object owns one
 * count in its myRefCount. Copies add a count; destruction, Reset and reassignment drop one, and
 * the handle dropping the last count deletes the object. Moves hand the count over without
 * touching it.
 */
#include <velmor/Base_Handle.hxx>
#include <velmor/Base_HandledObject.hxx>

#include <utility>

namespace velmor {
namespace internal {

Base_HandledObject::~Base_HandledObject() = default;

Base_Handle::Base_Handle(Base_HandledObject* object) noexcept : myObject(object) {
    Increment();
}

Base_Handle::Base_Handle(const Base_Handle& other) noexcept : myObject(other.myObject) {
    Increment();
}

Base_Handle::Base_Handle(Base_Handle&& other) noexcept
    : myObject(std::exchange(other.myObject, nullptr)) {}

// Self-assignment adds and then drops a count on the same object, leaving it unchanged.
Base_Handle& Base_Handle::operator=(const Base_Handle& other) noexcept {
    // Take the new share first: other may be the last owner of our object's owner.
    other.Increment();
    Decrement();
    myObject = other.myObject;
    return *this;
}

// The incoming pointer is taken before Decrement, since deleting our object could destroy other.
Base_Handle& Base_Handle::operator=(Base_Handle&& other) noexcept {
    if (this != &other) {
        Base_HandledObject* incoming = std::exchange(other.myObject, nullptr);
        Decrement();
        myObject = incoming;
    }
    return *this;
}

Base_Handle::~Base_Handle() {
    Decrement();
}

void Base_Handle::Reset() noexcept {
    Decrement();
    myObject = nullptr;
}

// A relaxed add is enough because the caller already holds a share, so the count cannot reach zero
// meanwhile.
void Base_Handle::Increment() const noexcept {
    if (myObject) {
        myObject->myRefCount.fetch_add(1, std::memory_order_relaxed);
    }
}

void Base_Handle::Decrement() const noexcept {
    // acq_rel makes the writes of every earlier owner visible to the thread that deletes.
    if (myObject && myObject->myRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete myObject;
    }
}

} // namespace internal
} // namespace velmor
