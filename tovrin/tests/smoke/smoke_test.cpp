#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Smoke, RunsOnTheExpectedPlatform) {
#ifdef _WIN32
    // Under Wine the program is a real Windows binary: 64-bit, LLP64.
    EXPECT_EQ(sizeof(long), 4u);
    EXPECT_EQ(sizeof(wchar_t), 2u);
#else
    EXPECT_EQ(sizeof(long), 8u);
#endif
    EXPECT_EQ(sizeof(void*), 8u);
}

} // namespace
