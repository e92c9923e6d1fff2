// The build date in the banner.
#include "BuildDate.h"

#include <gtest/gtest.h>

namespace {

// Checks that the banner's build date drops the compiler's pad space before a one-digit day.
TEST(BuildDate, CompilerPaddingIsDropped) {
    EXPECT_EQ(tovrin::normaliseBuildDate("Aug 27 2018"), "Aug 27 2018");
    EXPECT_EQ(tovrin::normaliseBuildDate("Aug  7 2018"), "Aug 7 2018");
    const auto date = tovrin::buildDateText();
    // "Aug 7 2018" is 10 characters, the shortest normalised date.
    EXPECT_GE(date.size(), 10u);
    EXPECT_EQ(date.find("  "), std::string::npos);
}

} // namespace
