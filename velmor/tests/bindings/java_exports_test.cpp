// The Java native methods of the writer and its parameters, called as the
// JVM would call them (with a recording JNIEnv).
#include "FakeJniEnv.hxx"

#include <Binding_HeapObjects.hxx>
#include <Binding_JavaExports.hxx>

#include <Image_Writer.hxx>
#include <Image_WriterParameters.hxx>

#include <gtest/gtest.h>

#include <cstdint>

using velmor::Image_Writer;
using velmor::Image_WriterParameters;
using velmor::ModelData_Color;
using velmor::internal::Binding_FromHandle;
using velmor::testing::FakeJniEnv;

namespace {

// Objects created through the native methods, deleted with the test.
struct JavaParameters {
    // Creates the settings through the Java constructor export and keeps the handle. The
    // destructor passes it to the delete export, so the settings are freed even when an assertion
    // ends the test early.
    explicit JavaParameters(JNIEnv* env)
        : handle(Java_velmor_VelmorImageJNI_new_1Image_1WriterParameters(env, nullptr)) {}
    ~JavaParameters() {
        Java_velmor_VelmorImageJNI_delete_1Image_1WriterParameters(nullptr, nullptr, handle);
    }
    // Turns the handle back into the native settings, so a test can compare what the Java methods
    // did with the C++ object itself.
    Image_WriterParameters& Native() { return *Binding_FromHandle<Image_WriterParameters>(handle); }
    jlong handle;
};

// Same pattern as JavaParameters, but for the writer: the constructor export makes it and the
// destructor frees it through the delete export.
struct JavaWriter {
    explicit JavaWriter(JNIEnv* env)
        : handle(Java_velmor_VelmorImageJNI_new_1Image_1Writer(env, nullptr)) {}
    ~JavaWriter() { Java_velmor_VelmorImageJNI_delete_1Image_1Writer(nullptr, nullptr, handle); }
    Image_Writer& Native() { return *Binding_FromHandle<Image_Writer>(handle); }
    jlong handle;
};

} // namespace

TEST(JavaParameterMethods, SizesCrossWithAll64Bits) {
    FakeJniEnv jni;
    JavaParameters parameters(jni.Env());
    ASSERT_NE(parameters.handle, 0);
    // A fresh settings object reads back a width of 1024 before any setter runs.
    EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1WriterParameters_1Width(jni.Env(), nullptr,
                                                                        parameters.handle, nullptr),
              1024);
    struct Row {
        jlong java;
        std::uint64_t native;
    };
    // Each jlong must arrive as the same 64 bits. -1 becomes all ones, and (1 << 32) + 7 has a bit
    // above the low 32, so a setter that kept only 32 bits would store 7. Zero ends the table.
    const Row rows[] = {{-1, ~std::uint64_t{0}},
                        {(jlong{1} << 32) + 7, (std::uint64_t{1} << 32) + 7},
                        {800, 800},
                        {0, 0}};
    for (const Row& row : rows) {
        Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetWidth(
            jni.Env(), nullptr, parameters.handle, nullptr, row.java);
        Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetHeight(
            jni.Env(), nullptr, parameters.handle, nullptr, row.java);
        EXPECT_EQ(parameters.Native().Width(), row.native);
        EXPECT_EQ(parameters.Native().Height(), row.native);
        // The getters hand the unsigned value back as a jlong, so the round trip gives the
        // original signed value, -1 included.
        EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1WriterParameters_1Width(
                      jni.Env(), nullptr, parameters.handle, nullptr),
                  row.java);
        EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1WriterParameters_1Height(
                      jni.Env(), nullptr, parameters.handle, nullptr),
                  row.java);
    }
    // None of these methods asked the recording env for anything.
    EXPECT_TRUE(jni.calls.empty());
}

TEST(JavaParameterMethods, AnyNonZeroByteShowsPMI) {
    FakeJniEnv jni;
    JavaParameters parameters(jni.Env());
    // Each pass first sets 0, so a true left from the previous pass cannot satisfy the check. Any
    // non-zero byte, 255 included, must then read back as exactly 1.
    for (jboolean value : {jboolean{2}, jboolean{1}, jboolean{255}}) {
        Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetShowPMI(
            jni.Env(), nullptr, parameters.handle, nullptr, 0);
        Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetShowPMI(
            jni.Env(), nullptr, parameters.handle, nullptr, value);
        EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1WriterParameters_1ShowPMI(
                      jni.Env(), nullptr, parameters.handle, nullptr),
                  1)
            << int(value);
    }
}

TEST(JavaParameterMethods, NullColourLeavesANullPointerExceptionAndChangesNothing) {
    FakeJniEnv jni;
    JavaParameters parameters(jni.Env());
    // A colour handle of 0 stands for a null reference.
    Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetBackgroundColor(
        jni.Env(), nullptr, parameters.handle, nullptr, 0, nullptr);
    EXPECT_EQ(jni.pendingClass, "java/lang/NullPointerException");
    EXPECT_EQ(jni.pendingMessage, "velmor::ModelData_Color const & reference is null");
    // The background stays at its default, opaque black, after the refused call.
    EXPECT_EQ(parameters.Native().BackgroundColor(), ModelData_Color(0, 0, 0, 1));
}

TEST(JavaParameterMethods, BackgroundColourRoundTrip) {
    FakeJniEnv jni;
    JavaParameters parameters(jni.Env());
    ModelData_Color red(1, 0, 0, 1);
    Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetBackgroundColor(
        jni.Env(), nullptr, parameters.handle, nullptr, velmor::internal::Binding_ToHandle(&red),
        nullptr);
    const jlong copy = Java_velmor_VelmorImageJNI_Image_1WriterParameters_1BackgroundColor(
        jni.Env(), nullptr, parameters.handle, nullptr);
    ASSERT_NE(copy, 0);
    EXPECT_EQ(*Binding_FromHandle<ModelData_Color>(copy), red);
    // The colour behind the getter's handle is freed here on the framework heap, because the test
    // is its owner.
    velmor::internal::Base_DeleteOnFrameworkHeap(Binding_FromHandle<ModelData_Color>(copy));
}

TEST(JavaWriterMethods, NullParametersLeaveANullPointerExceptionAndChangeNothing) {
    FakeJniEnv jni;
    JavaWriter writer(jni.Env());
    writer.Native().Parameters().SetWidth(640);
    // The address of the settings' implementation, kept to show below that the writer still holds
    // the same object and not just equal values.
    const auto* before = writer.Native().Parameters().Impl();
    Java_velmor_VelmorImageJNI_Image_1Writer_1SetParameters(jni.Env(), nullptr, writer.handle,
                                                            nullptr, 0, nullptr);
    EXPECT_EQ(jni.pendingClass, "java/lang/NullPointerException");
    EXPECT_EQ(jni.pendingMessage, "velmor::Image_WriterParameters & reference is null");
    EXPECT_EQ(writer.Native().Parameters().Impl(), before);
    EXPECT_EQ(writer.Native().Parameters().Width(), 640u);
}

TEST(JavaWriterMethods, FetchedAndGivenParametersShareSettings) {
    FakeJniEnv jni;
    JavaWriter writer(jni.Env());
    const jlong fetched = Java_velmor_VelmorImageJNI_Image_1Writer_1Parameters(
        jni.Env(), nullptr, writer.handle, nullptr);
    Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetWidth(jni.Env(), nullptr, fetched,
                                                                 nullptr, 300);
    // Deleting the fetched handle leaves the settings with the writer: the width of 300 set
    // through that handle is still seen.
    Java_velmor_VelmorImageJNI_delete_1Image_1WriterParameters(jni.Env(), nullptr, fetched);
    EXPECT_EQ(writer.Native().Parameters().Width(), 300u);

    JavaParameters given(jni.Env());
    Java_velmor_VelmorImageJNI_Image_1Writer_1SetParameters(jni.Env(), nullptr, writer.handle,
                                                            nullptr, given.handle, nullptr);
    // After SetParameters the writer and given share one settings object, so a later change made
    // through given reaches the writer.
    given.Native().SetHeight(99);
    EXPECT_EQ(writer.Native().Parameters().Height(), 99u);
    EXPECT_TRUE(jni.calls.empty());
}

TEST(JavaWriterMethods, UpcastKeepsTheHandleAndNullDeletesDoNothing) {
    FakeJniEnv jni;
    JavaWriter writer(jni.Env());
    JavaParameters parameters(jni.Env());
    // Both upcasts return the handle unchanged.
    EXPECT_EQ(
        Java_velmor_VelmorImageJNI_Image_1Writer_1SWIGUpcast(jni.Env(), nullptr, writer.handle),
        writer.handle);
    EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SWIGUpcast(jni.Env(), nullptr,
                                                                             parameters.handle),
              parameters.handle);
    // Deleting handle 0 of either kind must free nothing, so the live-allocation count stays the
    // same.
    const auto live = velmor_live_allocations();
    Java_velmor_VelmorImageJNI_delete_1Image_1Writer(jni.Env(), nullptr, 0);
    Java_velmor_VelmorImageJNI_delete_1Image_1WriterParameters(jni.Env(), nullptr, 0);
    EXPECT_EQ(velmor_live_allocations(), live);
    EXPECT_TRUE(jni.calls.empty());
}
