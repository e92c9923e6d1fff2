// Our file-transfer exports: a CAD file in, a picture out, and clear
// managed errors for what cannot be done.
#include "FakeJniEnv.hxx"

#include <Binding_CSharpCallbacks.hxx>
#include <Binding_CSharpExports.hxx>
#include <Binding_JavaExports.hxx>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using velmor::testing::FakeJniEnv;

namespace {

const char16_t* const theModel = u"/usr/share/opencascade/data/occ/Ball.brep";

std::vector<std::string> theRaised;

void RecordException(const char* message) {
    theRaised.push_back(std::string("io: ") + message);
}

void RecordArgument(const char* message, const char*) {
    theRaised.push_back(std::string("null: ") + message);
}

void RegisterCallbacks() {
    SWIGRegisterExceptionCallbacks_VelmorImage(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               &RecordException, nullptr, nullptr, nullptr,
                                               nullptr);
    SWIGRegisterExceptionArgumentCallbacks_VelmorImage(nullptr, &RecordArgument, nullptr);
}

struct CSharpWriter {
    void* pointer = CSharp_velmor_new_Image_Writer();
    ~CSharpWriter() { CSharp_velmor_delete_Image_Writer(pointer); }
};

std::filesystem::path OutputPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           (std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name);
}

} // namespace

TEST(CSharpTransferFile, RendersACadFileAndWritesThePicture) {
    RegisterCallbacks();
    CSharpWriter writer;
    void* parameters = CSharp_velmor_Image_Writer_Parameters(writer.pointer);
    CSharp_velmor_Image_WriterParameters_SetWidth(parameters, 64);
    CSharp_velmor_Image_WriterParameters_SetHeight(parameters, 48);
    CSharp_velmor_delete_Image_WriterParameters(parameters);

    const std::filesystem::path png = OutputPath("ball.png");
    EXPECT_EQ(CSharp_velmor_Image_Writer_WriteFile(writer.pointer, png.u16string().c_str()), 0u);
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_EQ(CSharp_velmor_Image_Writer_TransferFile(writer.pointer, theModel), 1u);
    EXPECT_EQ(CSharp_velmor_Image_Writer_WriteFile(writer.pointer, png.u16string().c_str()), 1u);
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    std::filesystem::remove(png);
    EXPECT_TRUE(theRaised.empty());
}

TEST(CSharpTransferFile, ReportsUnreadableFilesAndNullArguments) {
    RegisterCallbacks();
    CSharpWriter writer;
    EXPECT_EQ(CSharp_velmor_Image_Writer_TransferFile(writer.pointer, u"/no/such/model.step"), 0u);
    ASSERT_EQ(theRaised.size(), 1u);
    EXPECT_EQ(theRaised[0].rfind("io: ", 0), 0u) << theRaised[0];
    EXPECT_GT(theRaised[0].size(), 4u);

    theRaised.clear();
    EXPECT_EQ(CSharp_velmor_Image_Writer_TransferFile(writer.pointer, nullptr), 0u);
    EXPECT_EQ(CSharp_velmor_Image_Writer_WriteFile(writer.pointer, nullptr), 0u);
    EXPECT_EQ(CSharp_velmor_Image_Writer_WriteFile(nullptr, u"x.png"), 0u);
    const std::vector<std::string> expected = {"null: path is null", "null: path is null",
                                               "null: velmor::Image_Writer & type is null"};
    EXPECT_EQ(theRaised, expected);
}

TEST(JavaTransferFile, NullArgumentsLeaveNullPointerExceptions) {
    FakeJniEnv jni;
    const jlong writer = Java_velmor_VelmorImageJNI_new_1Image_1Writer(jni.Env(), nullptr);
    EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1Writer_1TransferFile(jni.Env(), nullptr, writer,
                                                                     nullptr, nullptr),
              JNI_FALSE);
    EXPECT_EQ(jni.pendingClass, "java/lang/NullPointerException");
    EXPECT_EQ(jni.pendingMessage, "path is null");
    EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1Writer_1WriteFile(jni.Env(), nullptr, 0, nullptr,
                                                                  nullptr),
              JNI_FALSE);
    EXPECT_EQ(jni.pendingMessage, "velmor::Image_Writer & reference is null");
    Java_velmor_VelmorImageJNI_delete_1Image_1Writer(jni.Env(), nullptr, writer);
}
