// Objects built on the framework heap: built in place, filled with zeros
// first when asked, and their block freed again when construction fails.
#include <velmor/Base_Memory.hxx>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace velmor {
namespace {

using internal::Base_DeleteOnFrameworkHeap;
using internal::Base_HeapFill;
using internal::Base_NewOnFrameworkHeap;

struct Throwing {
    explicit Throwing(bool fail) {
        if (fail) {
            throw std::runtime_error("constructor failed");
        }
    }
};

// Leaves its bytes as the block had them, so the fill shows.
struct Untouched {
    Untouched() {}
    unsigned char bytes[64];
};

TEST(FrameworkHeapObject, ConstructorArgumentsArriveAndTheBlockIsFreedOnce) {
    const std::size_t start = velmor_live_allocations();
    struct Pair {
        Pair(int a, std::string b) : first(a), second(std::move(b)) {}
        int first;
        std::string second;
    };
    Pair* pair = Base_NewOnFrameworkHeap<Pair>(7, std::string("seven"));
    EXPECT_EQ(pair->first, 7);
    EXPECT_EQ(pair->second, "seven");
    EXPECT_EQ(velmor_live_allocations(), start + 1);
    Base_DeleteOnFrameworkHeap(pair);
    EXPECT_EQ(velmor_live_allocations(), start);
    Base_DeleteOnFrameworkHeap(static_cast<Pair*>(nullptr));
    EXPECT_EQ(velmor_live_allocations(), start);
}

TEST(FrameworkHeapObject, AFailingConstructorFreesItsBlock) {
    const std::size_t start = velmor_live_allocations();
    EXPECT_THROW(Base_NewOnFrameworkHeap<Throwing>(true), std::runtime_error);
    EXPECT_EQ(velmor_live_allocations(), start);
    Throwing* built = Base_NewOnFrameworkHeap<Throwing>(false);
    EXPECT_EQ(velmor_live_allocations(), start + 1);
    Base_DeleteOnFrameworkHeap(built);
    EXPECT_EQ(velmor_live_allocations(), start);
}

TEST(FrameworkHeapObject, ZerosFillTheBlockBeforeConstruction) {
    // A freed block of the same size is likely to come back dirty.
    void* dirty = velmor_malloc(sizeof(Untouched));
    std::memset(dirty, 0xAB, sizeof(Untouched));
    velmor_free(dirty);
    Untouched* object = Base_NewOnFrameworkHeap<Untouched, Base_HeapFill::Zeros>();
    const unsigned char zeros[sizeof(Untouched)] = {};
    EXPECT_EQ(std::memcmp(object->bytes, zeros, sizeof zeros), 0);
    Base_DeleteOnFrameworkHeap(object);
}

} // namespace
} // namespace velmor
