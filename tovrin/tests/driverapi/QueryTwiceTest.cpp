// The one helper behind every "ask for the size, allocate, ask again" of the
// loader: what it allocates, and what it leaves behind when a step fails.
#include "loader/QueryTwice.h"
#include "LoaderTestSupport.h"
#include "loader/LastError.h"

#include <cstring>

using namespace driverapi;
using namespace loadertest;

namespace {

class QueryTwiceTest : public LoaderTest {};

// The size call reports 3 bytes and the room callback widens that to 3 + 5 = 8. The fill callback
// receives the reported 3, not the room, so the 5 bytes it never writes stay zero from the
// zero-filled allocation.
TEST_F(QueryTwiceTest, RoomIsAllocatedZeroFilledAndTheSecondCallFillsIt) {
    uint32_t filledWith = 0;
    LocalBlock<uint8_t> block =
        QueryTwice<uint8_t>([] { return uint32_t{3}; }, [](uint32_t needed) { return needed + 5; },
                            [&](uint8_t* buffer, uint32_t needed) {
                                filledWith = needed;
                                std::memset(buffer, 0xAB, needed);
                                return true;
                            });
    ASSERT_TRUE(block);
    EXPECT_EQ(filledWith, 3u);
    const uint8_t expected[] = {0xAB, 0xAB, 0xAB, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(block.get(), expected, sizeof expected), 0)
        << "the room behind the data is the zero fill";
}

// A reported size of 0 ends the helper before LocalAlloc and before the fill, and it returns an
// empty block.
TEST_F(QueryTwiceTest, NothingToReadAllocatesNothingAndAsksOnce) {
    bool filled = false;
    LocalBlock<uint8_t> block = QueryTwice<uint8_t>(
        [] { return uint32_t{0}; }, [](uint32_t needed) { return std::size_t(needed); },
        [&](uint8_t*, uint32_t) { return filled = true; });
    EXPECT_FALSE(block);
    EXPECT_FALSE(filled);
    EXPECT_EQ(platform().callCount("LocalAlloc"), 0);
}

// A failed LocalAlloc returns an empty block without running the fill, and leaves
// kErrorNotEnoughMemory as the last error.
TEST_F(QueryTwiceTest, AFailedAllocationSkipsTheSecondCallAndLeavesItsCode) {
    platform().failCall("LocalAlloc", kErrorNotEnoughMemory);
    bool filled = false;
    LocalBlock<uint8_t> block = QueryTwice<uint8_t>(
        [] { return uint32_t{16}; }, [](uint32_t needed) { return std::size_t(needed); },
        [&](uint8_t*, uint32_t) { return filled = true; });
    EXPECT_FALSE(block);
    EXPECT_FALSE(filled);
    EXPECT_EQ(lastError(), kErrorNotEnoughMemory);
}

// When the fill fails, the block is freed before returning, and the code the fill set is not
// overwritten.
TEST_F(QueryTwiceTest, AFailedSecondCallReleasesTheBlockAndKeepsThePlatformsCode) {
    LocalBlock<uint8_t> block = QueryTwice<uint8_t>(
        [] { return uint32_t{16}; }, [](uint32_t needed) { return std::size_t(needed); },
        [](uint8_t*, uint32_t) {
            setLastError(kErrorInsufficientBuffer);
            return false;
        });
    EXPECT_FALSE(block);
    EXPECT_EQ(platform().liveAllocations(), 0u);
    EXPECT_EQ(lastError(), kErrorInsufficientBuffer);
}

} // namespace
