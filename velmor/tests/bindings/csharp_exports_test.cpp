// The C# exports of the writer and its parameters, called as platform
// invoke would call them.
#include <Binding_CSharpCallbacks.hxx>
#include <Binding_CSharpExports.hxx>

#include <Image_Writer.hxx>
#include <Image_WriterParameters.hxx>

#include <velmor/ModelData_Color.hxx>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Frees the colour copy handed out by the BackgroundColor export.
extern "C" void CSharp_velmor_delete_ModelData_Color(void* color);

using velmor::Image_Writer;
using velmor::Image_WriterParameters;
using velmor::ModelData_Color;

namespace {

std::vector<std::string> theArgumentErrors;

// The " / param" suffix appears only when a parameter name is passed, so expected strings without
// it show the name was null.
void RecordArgumentError(const char* message, const char* paramName) {
    theArgumentErrors.push_back(std::string(message) + (paramName ? " / param" : ""));
}

// Only the second slot, which receives argument-null failures, is registered.
void RegisterArgumentCallbacks() {
    theArgumentErrors.clear();
    SWIGRegisterExceptionArgumentCallbacks_VelmorImage(nullptr, &RecordArgumentError, nullptr);
}

// Export handles are plain pointers to the native objects, so the test reads and writes them
// directly.
Image_WriterParameters& Native(void* parameters) {
    return *static_cast<Image_WriterParameters*>(parameters);
}

// Parameters created through the export, deleted with the test.
struct CSharpParameters {
    // Created through the export and freed through it, so each test also exercises that pair.
    void* pointer = CSharp_velmor_new_Image_WriterParameters();
    ~CSharpParameters() { CSharp_velmor_delete_Image_WriterParameters(pointer); }
};

struct CSharpWriter {
    void* pointer = CSharp_velmor_new_Image_Writer();
    ~CSharpWriter() { CSharp_velmor_delete_Image_Writer(pointer); }
    Image_Writer& Native() { return *static_cast<Image_Writer*>(pointer); }
};

} // namespace

TEST(CSharpParameterExports, NewParametersHaveTheDefaults) {
    CSharpParameters parameters;
    ASSERT_NE(parameters.pointer, nullptr);
    // Defaults: 1024 by 1024, no PMI, opaque black background.
    EXPECT_EQ(CSharp_velmor_Image_WriterParameters_Width(parameters.pointer), 1024u);
    EXPECT_EQ(CSharp_velmor_Image_WriterParameters_Height(parameters.pointer), 1024u);
    EXPECT_EQ(CSharp_velmor_Image_WriterParameters_ShowPMI(parameters.pointer), 0u);
    EXPECT_EQ(Native(parameters.pointer).BackgroundColor(), ModelData_Color(0, 0, 0, 1));
}

// Native sizes are 64 bits and the export returns unsigned int by truncation, not clamping: 2^32 +
// 7 reads as 7, and all-ones reads as 0xFFFFFFFF.
TEST(CSharpParameterExports, SizesCrossAsTheLow32Bits) {
    struct Row {
        std::uint64_t native;
        unsigned int seen;
    };
    const Row rows[] = {{800, 800},
                        {0, 0},
                        {(std::uint64_t{1} << 32) + 7, 7},
                        {0xFFFFFFFFull, 0xFFFFFFFFu},
                        {~std::uint64_t{0}, 0xFFFFFFFFu}};
    CSharpParameters parameters;
    for (const Row& row : rows) {
        Native(parameters.pointer).SetWidth(row.native);
        Native(parameters.pointer).SetHeight(row.native);
        EXPECT_EQ(CSharp_velmor_Image_WriterParameters_Width(parameters.pointer), row.seen);
        EXPECT_EQ(CSharp_velmor_Image_WriterParameters_Height(parameters.pointer), row.seen);
    }
}

TEST(CSharpParameterExports, SettersZeroExtend) {
    CSharpParameters parameters;
    // High bits are set first so the check below proves the setter clears them.
    Native(parameters.pointer).SetWidth(~std::uint64_t{0});
    CSharp_velmor_Image_WriterParameters_SetWidth(parameters.pointer, 800);
    // 0xFFFFFFFF must widen to 0x00000000FFFFFFFF, not to all ones as a sign extension would.
    CSharp_velmor_Image_WriterParameters_SetHeight(parameters.pointer, 0xFFFFFFFFu);
    EXPECT_EQ(Native(parameters.pointer).Width(), 800u);
    EXPECT_EQ(Native(parameters.pointer).Height(), 0xFFFFFFFFull);
    EXPECT_EQ(CSharp_velmor_Image_WriterParameters_Width(parameters.pointer), 800u);
}

TEST(CSharpParameterExports, AnyNonZeroShowPMIIsTrue) {
    CSharpParameters parameters;
    // 0x80000000 has only its top bit set, so a setter that tested only the low byte would read it
    // as false.
    for (unsigned int value : {2u, 1u, 0x80000000u}) {
        // Resetting to false first makes each value prove it sets true by itself.
        CSharp_velmor_Image_WriterParameters_SetShowPMI(parameters.pointer, 0);
        CSharp_velmor_Image_WriterParameters_SetShowPMI(parameters.pointer, value);
        EXPECT_TRUE(Native(parameters.pointer).ShowPMI()) << value;
        EXPECT_EQ(CSharp_velmor_Image_WriterParameters_ShowPMI(parameters.pointer), 1u) << value;
    }
    CSharp_velmor_Image_WriterParameters_SetShowPMI(parameters.pointer, 0);
    EXPECT_EQ(CSharp_velmor_Image_WriterParameters_ShowPMI(parameters.pointer), 0u);
}

TEST(CSharpParameterExports, BackgroundColourIsACopyTheCallerOwns) {
    CSharpParameters parameters;
    Native(parameters.pointer).SetBackgroundColor(ModelData_Color(0.25f, 0.5f, 0.75f, 1.0f));
    // The getter returns a new heap copy that the caller must free with the delete export.
    auto* color = static_cast<ModelData_Color*>(
        CSharp_velmor_Image_WriterParameters_BackgroundColor(parameters.pointer));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(*color, ModelData_Color(0.25f, 0.5f, 0.75f, 1.0f));
    // Changing the copy must leave the held colour untouched.
    color->SetValue(0, 1.0f);
    EXPECT_EQ(Native(parameters.pointer).BackgroundColor().R(), 0.25f);

    // Setting from the changed copy copies its values into the parameters.
    CSharp_velmor_Image_WriterParameters_SetBackgroundColor(parameters.pointer, color);
    EXPECT_EQ(Native(parameters.pointer).BackgroundColor(), ModelData_Color(1, 0.5f, 0.75f, 1));
    CSharp_velmor_delete_ModelData_Color(color);
}

TEST(CSharpParameterExports, NullColourRaisesArgumentNullAndChangesNothing) {
    RegisterArgumentCallbacks();
    CSharpParameters parameters;
    // A null colour is reported through the argument-null slot, and the setting stays at its
    // default.
    CSharp_velmor_Image_WriterParameters_SetBackgroundColor(parameters.pointer, nullptr);
    EXPECT_EQ(theArgumentErrors,
              std::vector<std::string>{"velmor::ModelData_Color const & type is null"});
    EXPECT_EQ(Native(parameters.pointer).BackgroundColor(), ModelData_Color(0, 0, 0, 1));
}

TEST(CSharpParameterExports, NullChecksWithoutRegisteredCallbacksDoNotCrash) {
    SWIGRegisterExceptionArgumentCallbacks_VelmorImage(nullptr, nullptr, nullptr);
    CSharpParameters parameters;
    CSharpWriter writer;
    // With no callbacks registered, both null checks must still return without touching the
    // objects.
    CSharp_velmor_Image_WriterParameters_SetBackgroundColor(parameters.pointer, nullptr);
    CSharp_velmor_Image_Writer_SetParameters(writer.pointer, nullptr);
    EXPECT_EQ(Native(parameters.pointer).BackgroundColor(), ModelData_Color(0, 0, 0, 1));
}

TEST(CSharpParameterExports, UpcastKeepsTheAddress) {
    CSharpParameters parameters;
    CSharpWriter writer;
    // The base-class pointer equals the derived one, so no adjustment is applied.
    EXPECT_EQ(CSharp_velmor_Image_WriterParameters_SWIGUpcast(parameters.pointer),
              parameters.pointer);
    EXPECT_EQ(CSharp_velmor_Image_Writer_SWIGUpcast(writer.pointer), writer.pointer);
}

TEST(CSharpWriterExports, FetchedParametersShareTheWritersSettings) {
    CSharpWriter writer;
    void* fetched = CSharp_velmor_Image_Writer_Parameters(writer.pointer);
    ASSERT_NE(fetched, nullptr);
    // The fetched handle is a new wrapper sharing the writer's Impl, so settings made through it
    // reach the writer.
    EXPECT_EQ(Native(fetched).Impl(), writer.Native().Parameters().Impl());
    CSharp_velmor_Image_WriterParameters_SetWidth(fetched, 321);
    // Deleting the wrapper leaves the shared settings alive, and the writer still sees 321.
    CSharp_velmor_delete_Image_WriterParameters(fetched);
    EXPECT_EQ(writer.Native().Parameters().Width(), 321u);
}

TEST(CSharpWriterExports, SetParametersSharesAndOutlivesTheCallersObject) {
    CSharpWriter writer;
    void* given = CSharp_velmor_new_Image_WriterParameters();
    CSharp_velmor_Image_WriterParameters_SetHeight(given, 77);
    CSharp_velmor_Image_Writer_SetParameters(writer.pointer, given);
    // SetParameters shares the given Impl instead of copying it: the width set afterwards is seen
    // by the writer.
    EXPECT_EQ(writer.Native().Parameters().Impl(), Native(given).Impl());
    CSharp_velmor_Image_WriterParameters_SetWidth(given, 55);
    // The writer keeps the shared settings after the caller's object is deleted.
    CSharp_velmor_delete_Image_WriterParameters(given);
    EXPECT_EQ(writer.Native().Parameters().Width(), 55u);
    EXPECT_EQ(writer.Native().Parameters().Height(), 77u);
}

TEST(CSharpWriterExports, NullParametersRaiseArgumentNullAndChangeNothing) {
    RegisterArgumentCallbacks();
    CSharpWriter writer;
    writer.Native().Parameters().SetWidth(640);
    const auto* before = writer.Native().Parameters().Impl();
    CSharp_velmor_Image_Writer_SetParameters(writer.pointer, nullptr);
    EXPECT_EQ(theArgumentErrors,
              std::vector<std::string>{"velmor::Image_WriterParameters & type is null"});
    // The Impl pointer and width are compared with their earlier values to show the failed call
    // replaced nothing.
    EXPECT_EQ(writer.Native().Parameters().Impl(), before);
    EXPECT_EQ(writer.Native().Parameters().Width(), 640u);
}

TEST(CSharpWriterExports, DeletingNullDoesNothing) {
    // The live-allocation count is unchanged, showing deleting null allocates and frees nothing.
    const auto live = velmor_live_allocations();
    CSharp_velmor_delete_Image_Writer(nullptr);
    CSharp_velmor_delete_Image_WriterParameters(nullptr);
    EXPECT_EQ(velmor_live_allocations(), live);
}
