#include <velmor/Base_Memory.hxx>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<std::size_t> theLiveAllocations{0};
}

extern "C" void* velmor_malloc(std::size_t size) {
    // A zero-size request still gets a unique block, so null always means
    // the heap is exhausted.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p) {
        theLiveAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return p;
}

extern "C" void velmor_free(void* pointer) {
    if (!pointer) {
        return;
    }
    theLiveAllocations.fetch_sub(1, std::memory_order_relaxed);
    std::free(pointer);
}

extern "C" std::size_t velmor_live_allocations() {
    return theLiveAllocations.load(std::memory_order_relaxed);
}
