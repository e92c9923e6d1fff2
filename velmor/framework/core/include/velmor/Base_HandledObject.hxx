// Shared object behind public handles.
#ifndef VELMOR_BASE_HANDLEDOBJECT_HXX
#define VELMOR_BASE_HANDLEDOBJECT_HXX

#include <velmor/Base_Memory.hxx>

#include <atomic>

namespace velmor {
namespace internal {

/// Base of every object that public handles share. Counted atomically; the
/// last internal::Base_Handle to go deletes it (on the framework heap).
class VELMOR_CORE_EXPORT Base_HandledObject {
public:
    VELMOR_DEFINE_ALLOC

    Base_HandledObject() = default;
    Base_HandledObject(const Base_HandledObject&) = delete;
    Base_HandledObject& operator=(const Base_HandledObject&) = delete;
    virtual ~Base_HandledObject();

    /// Current number of handles on this object.
    long RefCount() const { return myRefCount.load(std::memory_order_acquire); }

private:
    friend class Base_Handle;
    std::atomic<long> myRefCount{0};
};

} // namespace internal
} // namespace velmor

#endif
