// Objects that cross the managed boundary come from and go back to the
// framework heap: the live-allocation count returns to where it started.
#include "FakeJniEnv.hxx"

#include <Binding_CSharpExports.hxx>
#include <Binding_HeapObjects.hxx>
#include <Binding_JavaExports.hxx>

#include <velmor/Base_Memory.hxx>

#include <gtest/gtest.h>

#include <cstddef>

extern "C" void CSharp_velmor_delete_ModelData_Color(void* color);

using velmor::testing::FakeJniEnv;

namespace {

// One full cycle of every C# export that hands out an object.
void CSharpCycle() {
    void* writer = CSharp_velmor_new_Image_Writer();
    void* parameters = CSharp_velmor_new_Image_WriterParameters();
    void* fetched = CSharp_velmor_Image_Writer_Parameters(writer);
    void* color = CSharp_velmor_Image_WriterParameters_BackgroundColor(fetched);
    CSharp_velmor_Image_WriterParameters_SetBackgroundColor(parameters, color);
    CSharp_velmor_Image_Writer_SetParameters(writer, parameters);
    // The writer holds the last share of its new settings after this.
    CSharp_velmor_delete_Image_WriterParameters(parameters);
    CSharp_velmor_delete_ModelData_Color(color);
    // Fetched settings outlive the writer they came from.
    CSharp_velmor_delete_Image_Writer(writer);
    CSharp_velmor_Image_WriterParameters_SetWidth(fetched, 10);
    CSharp_velmor_delete_Image_WriterParameters(fetched);
}

void JavaCycle(JNIEnv* env) {
    const jlong writer = Java_velmor_VelmorImageJNI_new_1Image_1Writer(env, nullptr);
    const jlong parameters = Java_velmor_VelmorImageJNI_new_1Image_1WriterParameters(env, nullptr);
    const jlong fetched =
        Java_velmor_VelmorImageJNI_Image_1Writer_1Parameters(env, nullptr, writer, nullptr);
    const jlong color = Java_velmor_VelmorImageJNI_Image_1WriterParameters_1BackgroundColor(
        env, nullptr, fetched, nullptr);
    Java_velmor_VelmorImageJNI_Image_1Writer_1SetParameters(env, nullptr, writer, nullptr,
                                                            parameters, nullptr);
    Java_velmor_VelmorImageJNI_delete_1Image_1Writer(env, nullptr, writer);
    Java_velmor_VelmorImageJNI_delete_1Image_1WriterParameters(env, nullptr, parameters);
    Java_velmor_VelmorImageJNI_delete_1Image_1WriterParameters(env, nullptr, fetched);
    velmor::internal::Base_DeleteOnFrameworkHeap(
        velmor::internal::Binding_FromHandle<velmor::ModelData_Color>(color));
}

} // namespace

TEST(BindingOwnership, CSharpCreateDeleteCyclesLeaveNothingBehind) {
    CSharpCycle(); // first use may set up process-wide state
    const std::size_t start = velmor_live_allocations();
    for (int i = 0; i < 3; ++i) {
        CSharpCycle();
        EXPECT_EQ(velmor_live_allocations(), start) << "cycle " << i;
    }
}

TEST(BindingOwnership, JavaCreateDeleteCyclesLeaveNothingBehind) {
    FakeJniEnv jni;
    JavaCycle(jni.Env());
    const std::size_t start = velmor_live_allocations();
    for (int i = 0; i < 3; ++i) {
        JavaCycle(jni.Env());
        EXPECT_EQ(velmor_live_allocations(), start) << "cycle " << i;
    }
    EXPECT_TRUE(jni.calls.empty());
}

TEST(BindingOwnership, ObjectsLiveOnTheFrameworkHeap) {
    const std::size_t start = velmor_live_allocations();
    void* parameters = CSharp_velmor_new_Image_WriterParameters();
    // The 16-byte handle, the settings and their shared count.
    EXPECT_GT(velmor_live_allocations(), start);
    void* color = CSharp_velmor_Image_WriterParameters_BackgroundColor(parameters);
    const std::size_t withColor = velmor_live_allocations();
    CSharp_velmor_delete_ModelData_Color(color);
    EXPECT_EQ(velmor_live_allocations(), withColor - 1);
    CSharp_velmor_delete_Image_WriterParameters(parameters);
    EXPECT_EQ(velmor_live_allocations(), start);
}
