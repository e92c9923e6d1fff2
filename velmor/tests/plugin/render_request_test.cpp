// What a transfer renders, resolved once from the settings and the model:
// size, representations, display mode, saved view and camera; and the scene
// the writer builds from it.
#include "SceneGraphText.hxx"

#include <Image_BackgroundColor.hxx>
#include <Image_ModelSceneNodeFactory.hxx>
#include <Image_PictureSize.hxx>
#include <Image_RenderRequest.hxx>
#include <Image_RenderScene.hxx>
#include <Image_Writer.hxx>
#include <Image_WriterParametersImpl.hxx>

#include <velmor/Base_Logger.hxx>
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/ModelData_RepresentationNameSelector.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace velmor {
namespace {

using internal::Image_RenderRequest;
using internal::Image_ResolveRenderRequest;
namespace ts = testsupport;

// Warnings matches this exact text, so the count ignores any other record the capture holds.
constexpr const char* theTooManyTablesWarning =
    "Export to image: number of PMI tables is greater than 1. PMI not exported";

// Returns the selector's mask, or -1 when it is not a mask selector: a name selector, or null,
// since dynamic_cast of null gives null. ChoiceRow uses -1 for the name case.
int MaskOf(const std::shared_ptr<ModelData_RepresentationSelector>& selector) {
    auto byMask = dynamic_cast<const ModelData_RepresentationMaskSelector*>(selector.get());
    return byMask ? byMask->Mask() : -1;
}

ModelData_Part PartWithPMI(const std::string& name, const ModelData_PMITable& table) {
    ModelData_Part part(ts::MakeBoxBRep(1, 1, 1), Base_UTF16String(name));
    part.SetPMI(table);
    return part;
}

// Joins element names with single spaces and no trailing space. For example, a view "Top" with two
// elements gives "Top.0 Top.1", and an empty list gives "".
std::string Names(const std::vector<ModelData_PMIGraphicalElement>& elements) {
    std::string text;
    for (const ModelData_PMIGraphicalElement& element : elements) {
        text += (text.empty() ? "" : " ") + element.Name().ToUTF8();
    }
    return text;
}

// Counts only records whose message equals the tables warning, so a row's expected count ignores
// any other logging.
std::size_t Warnings(const Base_LoggerCapture& log) {
    std::size_t count = 0;
    for (const Base_LoggerRecord& record : log.Records()) {
        count += record.message.ToUTF8() == theTooManyTablesWarning ? 1 : 0;
    }
    return count;
}

// --------------------------------------------------------------------------
// Picture size: one rule for the writer and for programs that ask it

struct SizeRow {
    const char* name;
    // The input sides are 64-bit so the rows can pass values above 2^32 to SetWidth and SetHeight,
    // while the expected sides are 32-bit.
    std::uint64_t width;
    std::uint64_t height;
    std::uint32_t expectedWidth;
    std::uint32_t expectedHeight;
};

class RenderedSize : public ::testing::TestWithParam<SizeRow> {};

// The same row is checked against Image_RenderedPictureSize and against the size of a request
// resolved for an empty model, so both paths must follow one rule.
TEST_P(RenderedSize, IsWhatTheRequestRenders) {
    const SizeRow& row = GetParam();
    Image_WriterParameters parameters;
    parameters.SetWidth(row.width);
    parameters.SetHeight(row.height);
    const Image_PictureSize expected{row.expectedWidth, row.expectedHeight};
    EXPECT_EQ(Image_RenderedPictureSize(parameters), expected);
    const Image_RenderRequest request =
        Image_ResolveRenderRequest(*parameters.ImageImpl(), ModelData_Model());
    EXPECT_EQ(request.size.width, row.expectedWidth);
    EXPECT_EQ(request.size.height, row.expectedHeight);
}

// Only the low 32 bits of each side count, and a zero side on either axis gives the whole 1024
// square. For example, 2^32+40 and 3·2^32+30 give 40×30, while 2^32 has low bits 0 and so counts
// as zero.
const SizeRow theSizeRows[] = {
    {"AsGiven", 64, 48, 64, 48},
    {"NewParameters", Image_DefaultPictureSide, Image_DefaultPictureSide, 1024, 1024},
    {"ZeroWidthGivesTheDefaultSquare", 0, 300, 1024, 1024},
    {"ZeroHeightGivesTheDefaultSquare", 300, 0, 1024, 1024},
    {"Low32Bits", (std::uint64_t{1} << 32) + 40, (std::uint64_t{3} << 32) + 30, 40, 30},
    {"WholeMultipleOf2To32CountsAsZero", std::uint64_t{1} << 32, 30, 1024, 1024},
    {"Largest32BitSides", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
};

INSTANTIATE_TEST_SUITE_P(Rows, RenderedSize, ::testing::ValuesIn(theSizeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh parameter object starts with both sides at Image_DefaultPictureSide, which the
// NewParameters row shows resolves to 1024.
TEST(RenderedSize, NewParametersStartAtTheDefault) {
    const Image_WriterParameters parameters;
    EXPECT_EQ(parameters.Width(), Image_DefaultPictureSide);
    EXPECT_EQ(parameters.Height(), Image_DefaultPictureSide);
}

// --------------------------------------------------------------------------
// Background: a colour, or the problem that stops the transfer

struct BackgroundRow {
    const char* name;
    ModelData_Color colour;
    const char* problem; // "" for a colour
};

class RequestBackground : public ::testing::TestWithParam<BackgroundRow> {};

TEST_P(RequestBackground, IsAColourOrTheProblem) {
    const BackgroundRow& row = GetParam();
    // The problem text is compared as a whole string, so its wording and number format, such as
    // "nan" and "-inf", are part of what is checked.
    EXPECT_EQ(internal::Image_BackgroundColorProblem(row.colour), row.problem);
    Image_WriterParameters parameters;
    parameters.SetBackgroundColor(row.colour);
    // A one-box model is used, so a request without a problem has something to choose a selector
    // for.
    const Image_RenderRequest request =
        Image_ResolveRenderRequest(*parameters.ImageImpl(), ts::MakeModel({ts::MakeBoxPart("A")}));
    EXPECT_EQ(request.problem, row.problem);
    // Nothing else is resolved for a request that cannot be rendered.
    EXPECT_EQ(request.selector == nullptr, *row.problem != '\0');
}

// Valid rows, opaque or with alpha 0.5, give the empty problem text. Each invalid row prints all
// four components in its message, with the bad one shown as "nan", "-inf" or "1.5".
const BackgroundRow theBackgroundRows[] = {
    {"OpaqueBlack", {0, 0, 0, 1}, ""},
    {"TranslucentWhite", {1, 1, 1, 0.5f}, ""},
    {"NaN",
     {std::numeric_limits<float>::quiet_NaN(), 0, 0, 1},
     "the background colour (nan, 0, 0, 1) is not a colour: each component must be a number "
     "from 0 to 1"},
    {"NegativeInfinity",
     {0, -std::numeric_limits<float>::infinity(), 0, 1},
     "the background colour (0, -inf, 0, 1) is not a colour: each component must be a number "
     "from 0 to 1"},
    {"AboveOne",
     {0, 0, 1.5f, 1},
     "the background colour (0, 0, 1.5, 1) is not a colour: each component must be a number "
     "from 0 to 1"},
};

INSTANTIATE_TEST_SUITE_P(Rows, RequestBackground, ::testing::ValuesIn(theBackgroundRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------------------
// Representations and display mode

struct ChoiceRow {
    const char* name;
    // Factories rather than values, so each run builds its own fresh model.
    std::function<ModelData_Model()> model;
    /// Set in the settings; null lets the writer choose.
    std::function<std::shared_ptr<ModelData_RepresentationSelector>()> selector;
    // Set in the settings before resolving. In these rows, 100 is replaced by the mode the writer
    // chooses, while 0 and 7 are kept as given.
    std::int32_t displayMode;
    int expectedMask; // -1: a name selector
    std::int32_t expectedDisplayMode;
};

class RequestChoices : public ::testing::TestWithParam<ChoiceRow> {};

TEST_P(RequestChoices, FollowTheModelUnlessTheSettingsChoose) {
    const ChoiceRow& row = GetParam();
    Image_WriterParameters parameters;
    // Only rows with a selector factory set one. Otherwise the settings keep none and the writer
    // chooses.
    if (row.selector) {
        parameters.ImageImpl()->representationSelector = row.selector();
    }
    parameters.ImageImpl()->displayMode = row.displayMode;
    const Image_RenderRequest request =
        Image_ResolveRenderRequest(*parameters.ImageImpl(), row.model());
    // Every resolved request here has a selector, whether it came from the settings or was chosen.
    ASSERT_TRUE(request.selector);
    EXPECT_EQ(MaskOf(request.selector), row.expectedMask);
    EXPECT_EQ(request.displayMode, row.expectedDisplayMode);
    // A selector from the settings must come through as the same object, compared by pointer.
    if (row.selector) {
        EXPECT_EQ(request.selector, parameters.ImageImpl()->representationSelector);
    } else {
        // Chosen for this transfer only.
        EXPECT_FALSE(parameters.ImageImpl()->representationSelector);
    }
}

ModelData_Model BoxModel() {
    return ts::MakeModel({ts::MakeBoxPart("Box")});
}

ModelData_Model PolyOnlyModel() {
    return ts::MakeModel({ts::MakePolyPart("Poly")});
}

// Without a settings selector, a model with a B-rep anywhere, even deep in an assembly, gets mask
// 0x01 and mode 2 (edges). A poly-only or empty model gets 0x71 and mode 1 (shaded). With a
// settings selector, mask 0x01 still gives mode 2, and any other, a name selector included, gives
// mode 1.
const ChoiceRow theChoiceRows[] = {
    {"BRepPartDrawsItsBRepWithEdges", BoxModel, nullptr, 100, 0x01, 2},
    {"PolyPartOnlyDrawsAnyRepresentationShaded", PolyOnlyModel, nullptr, 100, 0x71, 1},
    {"BRepDeepInAnAssembly", ts::MakeMixedAssemblyModel, nullptr, 100, 0x01, 2},
    {"EmptyModel", [] { return ModelData_Model(); }, nullptr, 100, 0x71, 1},
    {"RequestedWireframeIsKept", BoxModel, nullptr, 0, 0x01, 0},
    {"AnyOtherRequestedModeIsKept", PolyOnlyModel, nullptr, 7, 0x71, 7},
    {"SettingsSelectorIsUsed", BoxModel,
     [] { return std::make_shared<ModelData_RepresentationMaskSelector>(0x10); }, 100, 0x10, 1},
    {"SettingsBRepSelectorDrawsEdges", PolyOnlyModel,
     [] { return std::make_shared<ModelData_RepresentationMaskSelector>(0x01); }, 100, 0x01, 2},
    {"NameSelectorDrawsShaded", BoxModel,
     [] { return std::make_shared<ModelData_RepresentationNameSelector>(Base_UTF16String("x")); },
     100, -1, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, RequestChoices, ::testing::ValuesIn(theChoiceRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------------------
// The saved view: elements and camera chosen together

struct ViewRow {
    const char* name;
    bool showPMI;
    std::function<ModelData_Model()> model;
    /// Names of the elements drawn, in order.
    const char* elements;
    /// Where the camera stands; the default view when it has none.
    bool hasCamera;
    // Expected camera location, read only when hasCamera is true.
    ModelData_Point location;
    // Expected number of too-many-tables warnings from this single resolve.
    std::size_t warnings;
};

class RequestSavedView : public ::testing::TestWithParam<ViewRow> {};

TEST_P(RequestSavedView, ElementsAndCameraComeTogether) {
    const ViewRow& row = GetParam();
    Image_WriterParameters parameters;
    // With showPMI false, both the elements and the camera must stay at their defaults even when
    // the model has a view.
    parameters.SetShowPMI(row.showPMI);
    Base_LoggerCapture log;
    const Image_RenderRequest request =
        Image_ResolveRenderRequest(*parameters.ImageImpl(), row.model());
    EXPECT_EQ(Names(request.savedView.elements), row.elements);
    EXPECT_EQ(!request.savedView.camera.IsNull(), row.hasCamera);
    // Without a saved camera, the request's camera stands at the origin, looks at the origin, and
    // has its up direction along +Z.
    EXPECT_EQ(request.camera.location, row.hasCamera ? row.location : ModelData_Point(0, 0, 0));
    if (!row.hasCamera) {
        EXPECT_EQ(request.camera.target, ModelData_Point(0, 0, 0));
        EXPECT_EQ(request.camera.up, ModelData_Direction(0, 0, 1));
    }
    EXPECT_EQ(Warnings(log), row.warnings);
}

// One part with one table, holding a view "Top" of two elements and a camera at (1, 2, 3).
ModelData_Model OneViewWithCamera() {
    const ModelData_PMICamera camera = ts::MakeCamera({1, 2, 3}, {4, 5, 6}, {0, 1, 0});
    return ts::MakeModel(
        {PartWithPMI("A", ts::MakePMITable({ts::MakeSavedView("Top", 2, camera)}))});
}

// Views are searched in table order. The null view and the view with no elements are skipped, so
// "Second" supplies both its three elements and its camera. A view whose elements are all null
// ends the search with nothing drawn and the default view, even though a later view has elements.
// One table object on two parts counts as two tables: it warns once and draws nothing.
const ViewRow theViewRows[] = {
    {"PMIOnUsesTheViewAndItsCamera", true, OneViewWithCamera, "Top.0 Top.1", true, {1, 2, 3}, 0},
    {"PMIOffDrawsNoneFromTheDefaultView", false, OneViewWithCamera, "", false, {}, 0},
    {"NoTableDrawsNone", true, BoxModel, "", false, {}, 0},
    {"ViewWithoutCameraKeepsTheDefaultView",
     true,
     [] {
         return ts::MakeModel(
             {PartWithPMI("A", ts::MakePMITable({ts::MakeSavedView("NoCamera", 1)}))});
     },
     "NoCamera.0",
     false,
     {},
     0},
    {"FirstViewWithElementsWins",
     true,
     [] {
         return ts::MakeModel({PartWithPMI(
             "A",
             ts::MakePMITable({ModelData_PMISavedView(),
                               ts::MakeSavedView("Empty", 0, ts::MakeCamera({9, 9, 9}, {})),
                               ts::MakeSavedView("Second", 3, ts::MakeCamera({7, 8, 9}, {})),
                               ts::MakeSavedView("Third", 1, ts::MakeCamera({5, 5, 5}, {}))}))});
     },
     "Second.0 Second.1 Second.2",
     true,
     {7, 8, 9},
     0},
    {"ViewOfNullElementsDrawsNoneAndKeepsTheDefaultView",
     true,
     [] {
         return ts::MakeModel({PartWithPMI(
             "A",
             ts::MakePMITable({ts::MakeSavedView("Nulls", 0, ts::MakeCamera({1, 1, 1}, {}), 2),
                               ts::MakeSavedView("Later", 1, ts::MakeCamera({2, 2, 2}, {}))}))});
     },
     "",
     false,
     {},
     0},
    {"TwoTablesWarnOnceAndDrawNone",
     true,
     [] {
         const ModelData_PMITable table = ts::MakePMITable({ts::MakeSavedView("V", 1)});
         return ts::MakeModel({PartWithPMI("A", table), PartWithPMI("B", table)});
     },
     "",
     false,
     {},
     1},
};

INSTANTIATE_TEST_SUITE_P(Rows, RequestSavedView, ::testing::ValuesIn(theViewRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------------------
// The writer's scene equals the scene factory's own graph with PMI

struct SceneRow {
    const char* name;
    std::function<ModelData_Model()> model;
};

class WriterScene : public ::testing::TestWithParam<SceneRow> {};

TEST_P(WriterScene, IsTheFactorysGraphWithPMIAndItsCamera) {
    const ModelData_Model model = GetParam().model();
    Image_WriterParameters parameters;
    parameters.SetShowPMI(true);
    Base_LoggerCapture log;
    const Image_RenderRequest request = Image_ResolveRenderRequest(*parameters.ImageImpl(), model);
    // The scene is built from the resolved request and the same model, so the request's selector
    // and display mode decide the graph.
    const ModelPrs_SceneNode root = internal::Image_BuildScene(request, model);
    ASSERT_TRUE(root.HasDisplayMode());
    EXPECT_EQ(root.DisplayMode(), request.displayMode);
    // This count covers both resolving and building. The factory below logs the same warnings
    // again, so the total doubles: two tables give 1 here and 2 at the end, and a model without
    // PMI gives 0 both times.
    const std::size_t warningsOfTheRequest = Warnings(log);

    // A factory set up like the writer's, with showPMI on and the request's selector, must produce
    // the same graph text and report the saved view's camera.
    internal::Image_ModelSceneNodeFactory factory;
    factory.showPMI = true;
    factory.representationSelector = request.selector;
    EXPECT_EQ(testing::GraphText(root), testing::GraphText(factory.CreateGraph(model)));
    EXPECT_TRUE(request.savedView.camera.IsSame(factory.pmiCamera));
    // Building the writer's scene warns no more than the request did.
    EXPECT_EQ(Warnings(log), 2 * warningsOfTheRequest);
}

// The last row reaches one table object twice through an assembly, which the factory counts as two
// tables.
const SceneRow theSceneRows[] = {
    {"NoPMI", ts::MakeMixedAssemblyModel},
    {"OneTable", OneViewWithCamera},
    {"TableOnAnAssembly",
     [] {
         ModelData_Assembly assembly(Base_UTF16String("Asm"));
         assembly.AddInstance(ts::MakeBoxPart("A"), gp_Trsf(), Base_UTF16String("I"));
         assembly.SetPMI(
             ts::MakePMITable({ts::MakeSavedView("V", 2, ts::MakeCamera({3, 3, 3}, {}))}));
         return ts::MakeModel({assembly});
     }},
    {"TwoTables",
     [] {
         const ModelData_PMITable table = ts::MakePMITable({ts::MakeSavedView("V", 1)});
         return ts::MakeModel({PartWithPMI("A", table), PartWithPMI("B", table)});
     }},
    {"OnePartWithATablePlacedTwice",
     [] {
         const ModelData_Part part =
             PartWithPMI("A", ts::MakePMITable({ts::MakeSavedView("V", 1)}));
         return ts::MakeModel({ts::MakeAssembly("Asm", {part, part})});
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, WriterScene, ::testing::ValuesIn(theSceneRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A whole transfer of two parts sharing one table must log the tables warning exactly once. The
// 16×16 size keeps the picture small.
TEST(WriterScene, ATransferWarnsOnceAboutSeveralTables) {
    const ModelData_PMITable table = ts::MakePMITable({ts::MakeSavedView("V", 1)});
    Image_Writer writer;
    writer.Parameters().SetWidth(16);
    writer.Parameters().SetHeight(16);
    writer.Parameters().SetShowPMI(true);
    Base_LoggerCapture log;
    ASSERT_TRUE(writer.Transfer(ts::MakeModel({PartWithPMI("A", table), PartWithPMI("B", table)})));
    EXPECT_EQ(Warnings(log), 1u);
}

} // namespace
} // namespace velmor
