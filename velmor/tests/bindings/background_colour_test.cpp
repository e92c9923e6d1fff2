// A background that is no colour (NaN, infinite, outside 0..1) is refused by
// both bindings, as the command line refuses it, and the settings stay as
// they were; every colour the command line takes is taken.
#include "FakeJniEnv.hxx"

#include <Binding_CSharpCallbacks.hxx>
#include <Binding_CSharpExports.hxx>
#include <Binding_HeapObjects.hxx>
#include <Binding_JavaExports.hxx>

#include <Image_WriterParameters.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmor {
namespace {

using testing::FakeJniEnv;

// Both values must be refused, and the expected messages print them as nan and inf.
constexpr float theNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float theInfinity = std::numeric_limits<float>::infinity();

// One case: the colour given to each setter and what the C# and Java paths must report.
struct ColourRow {
    const char* name;
    ModelData_Color colour;
    /// The argument exception's message; "" when the colour is taken.
    const char* refusal;
};

// Global because the C# callback is a plain function pointer; each C# case clears it before use.
std::vector<std::string> theArgumentErrors;

// The parameter name is ignored; only the refusal text is compared.
void RecordArgumentError(const char* message, const char*) {
    theArgumentErrors.push_back(message);
}

/// The colour as the parameters hold it: NaN compares unequal to itself.
bool SameBits(const ModelData_Color& a, const ModelData_Color& b) {
    for (int i = 0; i < 4; ++i) {
        const float x = a.Value(i);
        const float y = b.Value(i);
        // Two NaNs count as equal, which == alone would not allow. -0.0f == 0 holds, so the
        // NegativeZeroIsZero row passes when the held colour has either sign of zero.
        if (!(x == y || (std::isnan(x) && std::isnan(y)))) {
            return false;
        }
    }
    return true;
}

class BackgroundColour : public ::testing::TestWithParam<ColourRow> {};

TEST_P(BackgroundColour, CSharpSetterTakesOrRefusesIt) {
    const ColourRow& row = GetParam();
    theArgumentErrors.clear();
    // The first slot of the argument table receives the refusals, so a refused colour yields
    // exactly one recorded message.
    SWIGRegisterExceptionArgumentCallbacks_VelmorImage(&RecordArgumentError, nullptr, nullptr);
    void* parameters = CSharp_velmor_new_Image_WriterParameters();
    ModelData_Color colour = row.colour;
    CSharp_velmor_Image_WriterParameters_SetBackgroundColor(parameters, &colour);
    const ModelData_Color held =
        static_cast<Image_WriterParameters*>(parameters)->BackgroundColor();
    // An empty refusal means the colour must be taken unchanged.
    if (*row.refusal == '\0') {
        EXPECT_TRUE(theArgumentErrors.empty());
        EXPECT_TRUE(SameBits(held, row.colour));
    } else {
        EXPECT_EQ(theArgumentErrors, std::vector<std::string>{row.refusal});
        // A refused colour leaves the default opaque black (0, 0, 0, 1) in place.
        EXPECT_TRUE(SameBits(held, ModelData_Color(0, 0, 0, 1)));
    }
    CSharp_velmor_delete_Image_WriterParameters(parameters);
    // Unregistering keeps this test's recorder from receiving errors raised by later tests.
    SWIGRegisterExceptionArgumentCallbacks_VelmorImage(nullptr, nullptr, nullptr);
}

TEST_P(BackgroundColour, JavaSetterTakesOrRefusesIt) {
    const ColourRow& row = GetParam();
    FakeJniEnv jni;
    const jlong parameters =
        Java_velmor_VelmorImageJNI_new_1Image_1WriterParameters(jni.Env(), nullptr);
    ModelData_Color colour = row.colour;
    // The object arguments are null, and the colour crosses only as a handle made by
    // Binding_ToHandle.
    Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetBackgroundColor(
        jni.Env(), nullptr, parameters, nullptr, internal::Binding_ToHandle(&colour), nullptr);
    const ModelData_Color held =
        internal::Binding_FromHandle<Image_WriterParameters>(parameters)->BackgroundColor();
    if (*row.refusal == '\0') {
        // An empty pending class means no Java exception was raised.
        EXPECT_EQ(jni.pendingClass, "");
        EXPECT_TRUE(SameBits(held, row.colour));
    } else {
        EXPECT_EQ(jni.pendingClass, "java/lang/IllegalArgumentException");
        EXPECT_EQ(jni.pendingMessage, row.refusal);
        EXPECT_TRUE(SameBits(held, ModelData_Color(0, 0, 0, 1)));
    }
    Java_velmor_VelmorImageJNI_delete_1Image_1WriterParameters(jni.Env(), nullptr, parameters);
}

// Taken and refused colours side by side. Each refused row checks all four components: red, alpha
// and blue are each bad on their own, and the values lie above 1, below 0 or outside any number.
const ColourRow theColourRows[] = {
    {"OpaqueWhite", {1, 1, 1, 1}, ""},
    {"TransparentBlack", {0, 0, 0, 0}, ""},
    {"NegativeZeroIsZero", {-0.0f, 0.5f, 0.25f, 1}, ""},
    {"NaNRed",
     {theNaN, 0, 0, 1},
     "the background colour (nan, 0, 0, 1) is not a colour: each component must be a number "
     "from 0 to 1"},
    {"NaNAlpha",
     {0, 0, 0, theNaN},
     "the background colour (0, 0, 0, nan) is not a colour: each component must be a number "
     "from 0 to 1"},
    {"InfiniteBlue",
     {0, 0, theInfinity, 1},
     "the background colour (0, 0, inf, 1) is not a colour: each component must be a number "
     "from 0 to 1"},
    {"AboveOne",
     {2, 0, 0, 1},
     "the background colour (2, 0, 0, 1) is not a colour: each component must be a number "
     "from 0 to 1"},
    {"NegativeAlpha",
     {0, 0, 0, -0.5f},
     "the background colour (0, 0, 0, -0.5) is not a colour: each component must be a number "
     "from 0 to 1"},
};

// The row name becomes the test name suffix, so a failure names its colour.
INSTANTIATE_TEST_SUITE_P(Rows, BackgroundColour, ::testing::ValuesIn(theColourRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor
