/*
 * Checks the C# colour exports declared below. A new colour is one framework-heap allocation that
 * delete frees, components are read and written by index, and null pointers or out-of-range
 * indexes change nothing.
 */
#include <velmor/Base_Memory.hxx>
#include <velmor/ModelData_Color.hxx>

#include <gtest/gtest.h>

extern "C" {
void* CSharp_velmor_new_ModelData_Color();
void CSharp_velmor_delete_ModelData_Color(void* color);
void CSharp_velmor_ModelData_Color_SetValue(void* color, int index, float value);
float CSharp_velmor_ModelData_Color_Value(void* color, int index);
}

TEST(CoreColorBinding, MakesSetsReadsAndFreesOnTheFrameworkHeap) {
    const std::size_t before = velmor_live_allocations();
    // Exactly one allocation per colour.
    void* color = CSharp_velmor_new_ModelData_Color();
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(velmor_live_allocations(), before + 1);
    // A new colour's component 3 starts at 1, and index 0 maps to R().
    EXPECT_FLOAT_EQ(CSharp_velmor_ModelData_Color_Value(color, 3), 1.0f);
    CSharp_velmor_ModelData_Color_SetValue(color, 0, 0.25f);
    EXPECT_FLOAT_EQ(static_cast<velmor::ModelData_Color*>(color)->R(), 0.25f);
    EXPECT_FLOAT_EQ(CSharp_velmor_ModelData_Color_Value(color, 0), 0.25f);
    CSharp_velmor_delete_ModelData_Color(color);
    EXPECT_EQ(velmor_live_allocations(), before);
}

TEST(CoreColorBinding, NullAndBadIndexesAreHarmless) {
    CSharp_velmor_delete_ModelData_Color(nullptr);
    CSharp_velmor_ModelData_Color_SetValue(nullptr, 0, 1.0f);
    EXPECT_EQ(CSharp_velmor_ModelData_Color_Value(nullptr, 0), 0.0f);
    void* color = CSharp_velmor_new_ModelData_Color();
    // Indexes 4 and -1 change nothing, index 4 reads 0, and the colour still equals a default one.
    CSharp_velmor_ModelData_Color_SetValue(color, 4, 9.0f);
    CSharp_velmor_ModelData_Color_SetValue(color, -1, 9.0f);
    EXPECT_EQ(CSharp_velmor_ModelData_Color_Value(color, 4), 0.0f);
    EXPECT_EQ(*static_cast<velmor::ModelData_Color*>(color), velmor::ModelData_Color());
    CSharp_velmor_delete_ModelData_Color(color);
}
