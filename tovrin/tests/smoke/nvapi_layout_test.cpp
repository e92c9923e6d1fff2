#include "NvApiTypes.h"

#include <gtest/gtest.h>

namespace {

// The layout is fixed at compile time; this only proves the header builds on
// both targets and that the fields the tool prints sit where the driver puts them.
TEST(NvApiLayout, FieldOffsets) {
    EXPECT_EQ(offsetof(NVDRS_PROFILE, numOfSettings), 4112u);
    EXPECT_EQ(offsetof(NVDRS_APPLICATION_V4, commandLine), 16396u);
    EXPECT_EQ(offsetof(NVDRS_SETTING, u32PredefinedValue), 4120u);
    EXPECT_EQ(offsetof(NVDRS_SETTING, u32CurrentValue), 8220u);
}

} // namespace
