// The framework heap. Every object that may be released on the other side of
// a library boundary is allocated and freed here, so both sides agree on the
// heap; the live count lets tests prove nothing leaks.
#ifndef VELMOR_BASE_MEMORY_HXX
#define VELMOR_BASE_MEMORY_HXX

#include <velmor/Base_Macros.hxx>

#include <cstddef>
#include <new>

extern "C" {
/// Allocates size bytes (at least one); returns null when memory runs out.
VELMOR_CORE_EXPORT void* velmor_malloc(std::size_t size);
/// Frees a block from velmor_malloc; null does nothing.
VELMOR_CORE_EXPORT void velmor_free(void* pointer);
/// Number of blocks allocated with velmor_malloc and not freed yet.
VELMOR_CORE_EXPORT std::size_t velmor_live_allocations();
}

namespace velmor {
namespace internal {
/// velmor_malloc that throws std::bad_alloc instead of returning null.
inline void* Base_AllocateOrThrow(std::size_t size) {
    void* p = velmor_malloc(size);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}
} // namespace internal
} // namespace velmor

/// Class-level new/delete on the framework heap.
#define VELMOR_DEFINE_ALLOC                                                                        \
    static void* operator new(std::size_t size) {                                                  \
        return ::velmor::internal::Base_AllocateOrThrow(size);                                     \
    }                                                                                              \
    static void operator delete(void* p) noexcept {                                                \
        velmor_free(p);                                                                            \
    }                                                                                              \
    static void* operator new(std::size_t, void* place) noexcept {                                 \
        return place;                                                                              \
    }                                                                                              \
    static void operator delete(void*, void*) noexcept {}

#endif
