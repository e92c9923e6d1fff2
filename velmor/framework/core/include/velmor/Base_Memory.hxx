// The framework heap. Every object that may be released on the other side of
// a library boundary is allocated and freed here, so both sides agree on the
// heap; the live count lets tests prove nothing leaks.
#ifndef VELMOR_BASE_MEMORY_HXX
#define VELMOR_BASE_MEMORY_HXX

#include <velmor/Base_Macros.hxx>

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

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

/// What a new framework-heap block holds before the object is built in it.
enum class Base_HeapFill { AsIs, Zeros };

/// Builds a T in a new framework-heap block, for objects the other side of
/// a library boundary may release with velmor_free. Throws std::bad_alloc
/// when the heap is exhausted; if the constructor throws, the block is
/// freed before the exception leaves.
template <class T, Base_HeapFill Fill = Base_HeapFill::AsIs, class... Args>
T* Base_NewOnFrameworkHeap(Args&&... args) {
    void* block = Base_AllocateOrThrow(sizeof(T));
    if (Fill == Base_HeapFill::Zeros) {
        // Called through a pointer the compiler cannot see through: it may
        // treat plain stores before a constructor as dead and drop them.
        void* (*volatile fill)(void*, int, std::size_t) = std::memset;
        fill(block, 0, sizeof(T));
    }
    try {
        return ::new (block) T(std::forward<Args>(args)...);
    } catch (...) {
        velmor_free(block);
        throw;
    }
}

/// Destroys an object made by Base_NewOnFrameworkHeap and frees its block;
/// null does nothing.
template <class T> void Base_DeleteOnFrameworkHeap(T* object) noexcept {
    if (object) {
        object->~T();
        velmor_free(object);
    }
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
