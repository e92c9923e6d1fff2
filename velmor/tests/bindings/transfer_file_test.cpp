// Our file-transfer exports: a CAD file in, a picture out, and clear
// managed errors for what cannot be done.
#include "FakeJniEnv.hxx"

#include <Binding_CSharpCallbacks.hxx>
#include <Binding_CSharpExports.hxx>
#include <Binding_JavaExports.hxx>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using velmor::testing::FakeJniEnv;

namespace {

// The model that every successful transfer in this file reads; the NUL rows also build their read
// paths from it.
const std::u16string theModel = u"/usr/share/opencascade/data/occ/Ball.brep";

// Messages from the registered callbacks, in the order raised, each with a prefix naming its
// callback. Every test in the file shares it, and it is emptied only where a test clears it.
std::vector<std::string> theRaised;

void RecordException(const char* message) {
    theRaised.push_back(std::string("io: ") + message);
}

void RecordArgumentNull(const char* message, const char*) {
    theRaised.push_back(std::string("null: ") + message);
}

void RecordArgument(const char* message, const char*) {
    theRaised.push_back(std::string("argument: ") + message);
}

// Of the general exception callbacks only RecordException is passed; the rest are null. The
// argument callbacks get RecordArgument and RecordArgumentNull.
void RegisterCallbacks() {
    SWIGRegisterExceptionCallbacks_VelmorImage(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               &RecordException, nullptr, nullptr, nullptr,
                                               nullptr);
    SWIGRegisterExceptionArgumentCallbacks_VelmorImage(&RecordArgument, &RecordArgumentNull,
                                                       nullptr);
}

// Counts UTF-16 code units, so a path with an embedded NUL is passed at full length and the export
// sees what follows the NUL.
int Length(const std::u16string& text) {
    return static_cast<int>(text.size());
}

unsigned int CSharpTransfer(void* writer, const std::u16string& path) {
    return CSharp_velmor_Image_Writer_TransferFile(writer, path.c_str(), Length(path));
}

unsigned int CSharpWrite(void* writer, const std::u16string& path) {
    return CSharp_velmor_Image_Writer_WriteFile(writer, path.c_str(), Length(path));
}

// Owns one C# writer, created by the member initialiser and deleted when the struct goes out of
// scope.
struct CSharpWriter {
    void* pointer = CSharp_velmor_new_Image_Writer();
    ~CSharpWriter() { CSharp_velmor_delete_Image_Writer(pointer); }
};

// Names a file in the system temp folder after the run's random seed, the current test's name and
// the given name, so each test writes to its own file.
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
    // The fetched settings share state with the writer, so the 64 x 48 size stays after this
    // handle is deleted.
    CSharp_velmor_delete_Image_WriterParameters(parameters);

    const std::filesystem::path png = OutputPath("ball.png");
    // Writing before any transfer has nothing to write: it returns 0 and creates no file.
    EXPECT_EQ(CSharpWrite(writer.pointer, png.u16string()), 0u);
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_EQ(CSharpTransfer(writer.pointer, theModel), 1u);
    EXPECT_EQ(CSharpWrite(writer.pointer, png.u16string()), 1u);
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    std::filesystem::remove(png);
    // The failed early write raised no callback.
    EXPECT_TRUE(theRaised.empty());
}

TEST(CSharpTransferFile, ReportsUnreadableFilesAndNullArguments) {
    RegisterCallbacks();
    CSharpWriter writer;
    // A missing file gives 0 and one io message. The size check below shows the message has text
    // after the four-character prefix.
    EXPECT_EQ(CSharpTransfer(writer.pointer, u"/no/such/model.step"), 0u);
    ASSERT_EQ(theRaised.size(), 1u);
    EXPECT_EQ(theRaised[0].rfind("io: ", 0), 0u) << theRaised[0];
    EXPECT_GT(theRaised[0].size(), 4u);

    theRaised.clear();
    // A null path with length 0 and a null writer each report through the argument-null callback,
    // in call order.
    EXPECT_EQ(CSharp_velmor_Image_Writer_TransferFile(writer.pointer, nullptr, 0), 0u);
    EXPECT_EQ(CSharp_velmor_Image_Writer_WriteFile(writer.pointer, nullptr, 0), 0u);
    EXPECT_EQ(CSharpWrite(nullptr, u"x.png"), 0u);
    const std::vector<std::string> expected = {"null: path is null", "null: path is null",
                                               "null: velmor::Image_Writer & type is null"};
    EXPECT_EQ(theRaised, expected);
}

TEST(JavaTransferFile, NullArgumentsLeaveNullPointerExceptions) {
    FakeJniEnv jni;
    const jlong writer = Java_velmor_VelmorImageJNI_new_1Image_1Writer(jni.Env(), nullptr);
    // A null jstring path returns JNI_FALSE and leaves a NullPointerException pending.
    EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1Writer_1TransferFile(jni.Env(), nullptr, writer,
                                                                     nullptr, nullptr),
              JNI_FALSE);
    EXPECT_EQ(jni.pendingClass, "java/lang/NullPointerException");
    EXPECT_EQ(jni.pendingMessage, "path is null");
    // Writer handle 0 also returns JNI_FALSE, and the pending message now names the null writer
    // reference.
    EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1Writer_1WriteFile(jni.Env(), nullptr, 0, nullptr,
                                                                  nullptr),
              JNI_FALSE);
    EXPECT_EQ(jni.pendingMessage, "velmor::Image_Writer & reference is null");
    Java_velmor_VelmorImageJNI_delete_1Image_1Writer(jni.Env(), nullptr, writer);
}

// --------------------------------------------------------------------------
// A NUL inside a path would end the name there: "victim.step\0.png" passes a
// check of its extension and names victim.step to the system. Every binding
// refuses such a path before any file is touched.

namespace {

// One binding entry point under test. call runs it on the given path and returns the result and
// what was raised as one string, so every row is checked the same way.
struct NulPathRow {
    const char* name;
    /// Calls the binding with path (after a transfer when writing); gives
    /// "<result> <what was raised>".
    std::function<std::string(const std::u16string& path)> call;
    /// The path names a picture to write (else a model to read).
    bool writes;
};

class NulInPath : public ::testing::TestWithParam<NulPathRow> {};

TEST_P(NulInPath, IsRefusedAndNoFileIsTouched) {
    const std::filesystem::path folder = OutputPath("nul");
    std::filesystem::create_directories(folder);
    // The file named by the write rows' path before the NUL. Its unchanged content and the
    // folder's single entry show afterwards that nothing was written or created.
    const std::filesystem::path victim = folder / "victim.step";
    { std::ofstream(victim) << "model"; }
    // The explicit lengths 5 and 6 keep the NUL; building the suffix from the literal alone would
    // stop at it.
    const std::u16string path = GetParam().writes
                                    ? victim.u16string() + std::u16string(u"\0.png", 5)
                                    : theModel + std::u16string(u"\0.step", 6);
    RegisterCallbacks();
    theRaised.clear();
    const std::string outcome = GetParam().call(path);
    // Both forms need result 0 with exactly one message. The C# form comes from RecordArgument,
    // the Java form from the pending exception.
    EXPECT_TRUE(outcome == "0 argument: path contains a NUL character" ||
                outcome == "0 java/lang/IllegalArgumentException: path contains a NUL character")
        << outcome;
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "model");
    std::size_t entries = 0;
    // Counts the folder's entries; anything beyond victim.step means a file was created.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
    std::filesystem::remove_all(folder);
}

// Joins the result and every raised message with spaces, for example "0 argument: ..." for a
// result of 0 and one message.
std::string CSharpOutcome(unsigned int result) {
    std::string text = std::to_string(result);
    for (const std::string& raised : theRaised) {
        text += " " + raised;
    }
    return text;
}

std::string JavaOutcome(const FakeJniEnv& jni, jboolean result) {
    // Every string the export took from the env must have been released, even when the path was
    // refused.
    EXPECT_EQ(jni.heldStrings, 0);
    // The exception part is added only when one is pending, so a success reads as the result
    // alone.
    return std::to_string(result) +
           (jni.pendingClass.empty() ? "" : " " + jni.pendingClass + ": " + jni.pendingMessage);
}

/// A C# writer that holds the picture of theModel at 16 x 16.
CSharpWriter& CSharpWriterWithAPicture(CSharpWriter& writer) {
    void* parameters = CSharp_velmor_Image_Writer_Parameters(writer.pointer);
    CSharp_velmor_Image_WriterParameters_SetWidth(parameters, 16);
    CSharp_velmor_Image_WriterParameters_SetHeight(parameters, 16);
    CSharp_velmor_delete_Image_WriterParameters(parameters);
    // A write succeeds only after a transfer, so the write rows render first, and a refused write
    // is then refused for its path, not for lacking a picture.
    EXPECT_EQ(CSharpTransfer(writer.pointer, theModel), 1u);
    return writer;
}

/// A Java writer's handle that holds the picture of theModel at 16 x 16.
jlong JavaWriterWithAPicture(FakeJniEnv& jni) {
    const jlong writer = Java_velmor_VelmorImageJNI_new_1Image_1Writer(jni.Env(), nullptr);
    const jlong parameters =
        Java_velmor_VelmorImageJNI_Image_1Writer_1Parameters(jni.Env(), nullptr, writer, nullptr);
    Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetWidth(jni.Env(), nullptr, parameters,
                                                                 nullptr, 16);
    Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetHeight(jni.Env(), nullptr, parameters,
                                                                  nullptr, 16);
    Java_velmor_VelmorImageJNI_delete_1Image_1WriterParameters(jni.Env(), nullptr, parameters);
    // Rendering here gives the Java write row the same footing as the C# one, so its refusal can
    // come only from the path.
    EXPECT_EQ(Java_velmor_VelmorImageJNI_Image_1Writer_1TransferFile(jni.Env(), nullptr, writer,
                                                                     nullptr, jni.String(theModel)),
              JNI_TRUE);
    return writer;
}

const NulPathRow theNulPathRows[] = {
    {"CSharpWriteFile",
     [](const std::u16string& path) {
         CSharpWriter writer;
         CSharpWriterWithAPicture(writer);
         // Messages raised during setup are dropped, so only the write's own messages are
         // reported.
         theRaised.clear();
         return CSharpOutcome(CSharpWrite(writer.pointer, path));
     },
     true},
    {"CSharpTransferFile",
     [](const std::u16string& path) {
         CSharpWriter writer;
         return CSharpOutcome(CSharpTransfer(writer.pointer, path));
     },
     false},
    {"JavaWriteFile",
     [](const std::u16string& path) {
         FakeJniEnv jni;
         const jlong writer = JavaWriterWithAPicture(jni);
         const jboolean result = Java_velmor_VelmorImageJNI_Image_1Writer_1WriteFile(
             jni.Env(), nullptr, writer, nullptr, jni.String(path));
         const std::string outcome = JavaOutcome(jni, result);
         // The Java rows hold a raw handle rather than an owning struct, so the writer is deleted
         // by hand.
         Java_velmor_VelmorImageJNI_delete_1Image_1Writer(jni.Env(), nullptr, writer);
         return outcome;
     },
     true},
    {"JavaTransferFile",
     [](const std::u16string& path) {
         FakeJniEnv jni;
         const jlong writer = Java_velmor_VelmorImageJNI_new_1Image_1Writer(jni.Env(), nullptr);
         const jboolean result = Java_velmor_VelmorImageJNI_Image_1Writer_1TransferFile(
             jni.Env(), nullptr, writer, nullptr, jni.String(path));
         const std::string outcome = JavaOutcome(jni, result);
         Java_velmor_VelmorImageJNI_delete_1Image_1Writer(jni.Env(), nullptr, writer);
         return outcome;
     },
     false},
};

} // namespace

// Each row's name becomes the last part of its test's name.
INSTANTIATE_TEST_SUITE_P(Rows, NulInPath, ::testing::ValuesIn(theNulPathRows),
                         [](const auto& info) { return std::string(info.param.name); });
