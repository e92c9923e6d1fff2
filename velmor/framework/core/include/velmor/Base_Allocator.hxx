// Standard allocator over the framework heap.
#ifndef VELMOR_BASE_ALLOCATOR_HXX
#define VELMOR_BASE_ALLOCATOR_HXX

#include <velmor/Base_Memory.hxx>

#include <cstddef>
#include <limits>

namespace velmor {

/// std-conforming allocator that takes memory from velmor_malloc.
template <class T> class Base_Allocator {
public:
    using value_type = T;

    Base_Allocator() noexcept = default;
    template <class U> Base_Allocator(const Base_Allocator<U>&) noexcept {}

    /// Throws std::bad_alloc when the heap is exhausted or n is too large.
    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(internal::Base_AllocateOrThrow(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { velmor_free(p); }

    template <class U> bool operator==(const Base_Allocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const Base_Allocator<U>&) const noexcept { return false; }
};

} // namespace velmor

#endif
