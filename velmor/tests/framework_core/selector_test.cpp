/*
 * Tests representation selectors: a mask selector and a name selector each report a kind code and
 * their value, compare equal only to a selector of the same kind and value, and are counted by the
 * framework heap when created with new.
 */
#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/ModelData_RepresentationNameSelector.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace velmor;

TEST(CoreSelectors, CarryTheirKindAndValue) {
    const ModelData_RepresentationMaskSelector byInt(0x71);
    const ModelData_RepresentationMaskSelector byEnum(ModelData_RM_BRep);
    const ModelData_RepresentationNameSelector byName(Base_UTF16String("Fine mesh"));
    EXPECT_EQ(byInt.KindCode(), 0);
    EXPECT_EQ(byInt.Mask(), 0x71);
    EXPECT_EQ(byEnum.Mask(), 0x01);
    EXPECT_EQ(byName.KindCode(), 1);
    EXPECT_EQ(byName.Name(), Base_UTF16String("Fine mesh"));
    // 0x71 includes the 0x20 bit and 0x01 does not; a mask of 0 is not accepted.
    EXPECT_TRUE(byInt.Accepts(0x20));
    EXPECT_FALSE(byEnum.Accepts(0x20));
    EXPECT_FALSE(byInt.Accepts(0));
}

TEST(CoreSelectors, CompareByKindAndValue) {
    std::vector<std::shared_ptr<ModelData_RepresentationSelector>> s = {
        std::make_shared<ModelData_RepresentationMaskSelector>(1),
        std::make_shared<ModelData_RepresentationMaskSelector>(ModelData_RM_BRep),
        std::make_shared<ModelData_RepresentationMaskSelector>(0x71),
        std::make_shared<ModelData_RepresentationNameSelector>(Base_UTF16String("a")),
        std::make_shared<ModelData_RepresentationNameSelector>(Base_UTF16String("a")),
        std::make_shared<ModelData_RepresentationNameSelector>(Base_UTF16String("b")),
    };
    // Equal pairs: (0,1) and (3,4); every selector equals itself.
    auto expectedEqual = [](std::size_t i, std::size_t j) {
        // Indexes 0 and 1 share a group because ModelData_RM_BRep has mask 0x01, as checked above;
        // 2 stands alone; 3 and 4 carry the same name; 5 stands alone.
        auto group = [](std::size_t k) { return k <= 1 ? 0 : k == 2 ? 1 : k <= 4 ? 2 : 3; };
        return group(i) == group(j);
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (std::size_t j = 0; j < s.size(); ++j) {
            // Every ordered pair is checked, so equality must be symmetric and must be false
            // between a mask selector and a name selector.
            EXPECT_EQ(s[i]->IsEqual(*s[j]), expectedEqual(i, j)) << i << " vs " << j;
        }
    }
}

TEST(CoreSelectors, LiveOnTheFrameworkHeap) {
    // The live allocation count must rise by one for the new selector and fall back once it is
    // deleted.
    const std::size_t before = velmor_live_allocations();
    auto* selector = new ModelData_RepresentationMaskSelector(0x10);
    EXPECT_EQ(velmor_live_allocations(), before + 1);
    // Deleting through the base pointer must still release the whole block, so the count returns
    // to its starting value.
    delete static_cast<ModelData_RepresentationSelector*>(selector);
    EXPECT_EQ(velmor_live_allocations(), before);
}
