// Transfer on small models built in code: the picture it keeps (size, PMI
// view), and how it fails (pictures beyond memory, exceptions).
#include "ImageTestSupport.hxx"
#include "WriterTestSupport.hxx"

#include <Image_Writer.hxx>
#include <Image_WriterParametersImpl.hxx>
#include <Image_Writer_Private.hxx>

#include <Image_ConverterExportedFactory.hxx>

#include <velmor/Base_AnalyticsCollector.hxx>
#include <velmor/Base_Logger.hxx>
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_Appearance.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace velmor {
namespace {

using testing::BoxModel;
using testing::Decode;
using testing::Near;
using testing::PixelAt;
using testing::PrivateOf;
using testing::SmallRed;
using testing::TestFolder;
using testing::theRed;
using testing::ThrowingSelector;
namespace ts = testsupport;

// --------------------------------------------------------------------------
// The picture kept

struct SizeRow {
    // Identifies the row; the name generator below turns it into the test's name, so it must be
    // unique within the table.
    const char* name;
    // The requested sizes are 64-bit so that a row can ask for more than 32 bits. The expected
    // sizes are what the kept picture must report. For example, the Low32Bits row asks for (2^32 +
    // 40) x (3 * 2^32 + 30) and expects 40 x 30, so only the low 32 bits of each request count.
    std::uint64_t width;
    std::uint64_t height;
    std::uint32_t expectedWidth;
    std::uint32_t expectedHeight;
};

// Has no state of its own: each test takes its SizeRow from GetParam.
class TransferSize : public ::testing::TestWithParam<SizeRow> {};

// Renders the box model at the row's size and inspects the pixmap that Transfer leaves in the
// writer's private object. The pixmap must not be null, must have exactly the expected width and
// height, and must be RGB.
TEST_P(TransferSize, KeepsAPictureOfTheRenderedSize) {
    const SizeRow& row = GetParam();
    Image_Writer writer;
    // Assigning replaces the whole parameter set, so every row starts from SmallRed's settings and
    // not from the writer's defaults.
    writer.Parameters() = SmallRed(row.width, row.height);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    // The pixmap stays in the private object after Transfer. Here it is only read, never copied.
    const ModelData_PixMap& picture = PrivateOf(writer).pixMap;
    ASSERT_FALSE(picture.IsNull());
    EXPECT_EQ(picture.Width(), row.expectedWidth);
    EXPECT_EQ(picture.Height(), row.expectedHeight);
    EXPECT_EQ(picture.PixelFormat(), ModelData_PF_RGB);
}

// A zero in either dimension makes both dimensions fall back to 1024 x 1024, not only the zero
// one. OddWidth keeps 301 x 7 exactly, which is 903 bytes per RGB row.
const SizeRow theSizeRows[] = {
    {"Plain", 64, 48, 64, 48},
    {"ZeroWidth", 0, 300, 1024, 1024},
    {"ZeroHeight", 300, 0, 1024, 1024},
    {"Low32Bits", (std::uint64_t{1} << 32) + 40, (std::uint64_t{3} << 32) + 30, 40, 30},
    {"OddWidth", 301, 7, 301, 7},
};

// The lambda names each instance after its row, such as ZeroWidth, so failures are reported by row
// name rather than by index.
INSTANTIATE_TEST_SUITE_P(Rows, TransferSize, ::testing::ValuesIn(theSizeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Transfer must leave no representation selector behind in the implementation settings, and the
// display mode must read 100 afterwards. Whatever the writer picks for one transfer therefore does
// not carry over to the next one.
TEST(ImageWriterTransfer, ChosenSelectorLastsOneTransfer) {
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    EXPECT_FALSE(writer.Parameters().ImageImpl()->representationSelector);
    EXPECT_EQ(writer.Parameters().ImageImpl()->displayMode, 100);
}

// With PMI on but no saved view to take a camera from, the model is still framed. The corner pixel
// stays within 0.003 of the red background, and the centre pixel is more than 0.1 away from it,
// because the box covers the centre.
TEST(ImageWriterTransfer, ShowPMIWithoutSavedViewsStillFramesTheModel) {
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(64, 64);
    writer.Parameters().SetShowPMI(true);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    // The picture is written to a PNG file and decoded back, so the check covers the saved file
    // and not only the pixmap in memory.
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("pmi.png"))));
    Image_AlienPixMap decoded;
    ASSERT_TRUE(Decode(folder.File("pmi.png"), decoded));
    EXPECT_TRUE(Near(PixelAt(decoded, 0, 0), theRed, 0.003f));
    EXPECT_FALSE(Near(PixelAt(decoded, 32, 32), theRed, 0.1f));
}

struct PMIViewRow {
    const char* name;
    bool showPMI;
};

class TransferPMIView : public ::testing::TestWithParam<PMIViewRow> {};

// Parameterised on showPMI alone. The same plate and saved view are rendered in both rows, and
// only the expected outcome at one pixel flips.
TEST_P(TransferPMIView, SavedViewIsSeenFromItsCameraOnlyWithPMIOn) {
    // A flat plate framed by FitAll: seen from above it covers the point a
    // quarter in from the corner; seen from the default isometric direction
    // it is a thin rhombus that does not.
    ModelData_Part plate(ts::MakeBoxBRep(10, 10, 0.1), Base_UTF16String("Plate"));
    // The camera sits at (5, 5, 50), looks at (5, 5, 0) with y up, and so looks straight down onto
    // the centre of the 10 x 10 plate.
    const ModelData_PMICamera above = ts::MakeCamera({5, 5, 50}, {5, 5, 0}, {0, 1, 0});
    plate.SetPMI(ts::MakePMITable({ts::MakeSavedView("Top", 1, above)}));

    Image_Writer writer;
    writer.Parameters() = SmallRed(64, 64);
    writer.Parameters().SetShowPMI(GetParam().showPMI);
    ASSERT_TRUE(writer.Transfer(ts::MakeModel({plate})));
    const ModelData_PixMap& picture = PrivateOf(writer).pixMap;
    // Takes the pixel at (16, 16) of the 64 x 64 picture, a quarter of the way in from the
    // top-left corner. Row(16) gives the row start, and 16 pixels' worth of bytes selects the
    // column.
    const unsigned char* pixel = picture.Row(16) + 16 * picture.BytesPerPixel();
    // Background here means exactly (255, 0, 0), the red that these tests treat as the background.
    // Any shading of the plate differs from it.
    const bool isBackground = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
    // With PMI on, the saved view's top camera is used and the plate covers the pixel. With PMI
    // off, the default isometric view leaves the pixel as background.
    EXPECT_EQ(isBackground, !GetParam().showPMI);
}

INSTANTIATE_TEST_SUITE_P(Rows, TransferPMIView,
                         ::testing::Values(PMIViewRow{"PMIOnSeenFromAbove", true},
                                           PMIViewRow{"PMIOffSeenFromTheDefaultView", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture must come back at full size with the background in all four corners, and with the
// box visible at the centre, where the tiles meet.
TEST(ImageWriterTransfer, PrintSizedPicturesAreRenderedInTiles) {
    // 16384 x 16384 is larger than the GL's largest multisampled buffer.
    Image_Writer writer;
    writer.Parameters() = SmallRed(16384, 16384);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    const ModelData_PixMap& picture = PrivateOf(writer).pixMap;
    ASSERT_EQ(picture.Width(), 16384u);
    ASSERT_EQ(picture.Height(), 16384u);
    // Reads three bytes per pixel, relying on the RGB format that TransferSize checks. The byte
    // offset x * 3 is computed in size_t.
    const auto isRed = [&picture](std::uint32_t x, std::uint32_t y) {
        const unsigned char* p = picture.Row(y) + std::size_t{x} * 3;
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    };
    EXPECT_TRUE(isRed(0, 0) && isRed(16383, 0) && isRed(0, 16383) && isRed(16383, 16383));
    // The box is drawn across the tile corner in the middle of the picture.
    for (std::uint32_t y : {8191u, 8192u}) {
        for (std::uint32_t x : {8191u, 8192u}) {
            EXPECT_FALSE(isRed(x, y)) << x << "," << y;
        }
    }
}

// --------------------------------------------------------------------------
// What the picture shows, for programs that report it

struct CountRow {
    const char* name;
    // Kept as a function so that every test builds a fresh model instead of sharing one instance.
    std::function<ModelData_Model()> model;
    // Only the triangles, lineSegments and points fields are compared.
    ModelPrs_FrameStatistics expected;
};

class TransferCounts : public ::testing::TestWithParam<CountRow> {};

// Builds the writer through the exported factory and checks the frame statistics kept in its
// private object. They are empty before any transfer and hold the row's counts after one.
TEST_P(TransferCounts, TellWhatThePictureShows) {
    const CountRow& row = GetParam();
    // A writer made the way the framework makes one, read the way the render
    // tool reads it: through the writer's private object.
    const std::unique_ptr<internal::Base_ConverterExportedFactory> factory(
        ::CreateConverterFactory());
    const std::shared_ptr<Base_Writer> writer = factory->CreateWriter();
    ASSERT_TRUE(writer);
    // The dynamic_cast checks that the private object really is the image writer's. If it is not,
    // the result is nullptr and the test stops at the next line.
    const auto* image = dynamic_cast<const internal::Image_Writer_Private*>(writer->Private());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->LastFrameStatistics().IsEmpty());
    // Parameters belongs to Image_Writer, so the base pointer is cast down to reach it.
    static_cast<Image_Writer&>(*writer).Parameters() = SmallRed(32, 32);
    ASSERT_TRUE(writer->Transfer(row.model()));
    EXPECT_EQ(image->LastFrameStatistics().triangles, row.expected.triangles);
    EXPECT_EQ(image->LastFrameStatistics().lineSegments, row.expected.lineSegments);
    EXPECT_EQ(image->LastFrameStatistics().points, row.expected.points);
}

// The BRep box counts 12 triangles (two per face) plus its 12 edges as line segments. The mesh box
// has triangles only. In the assembly, each of the two placements of the same mesh is counted,
// giving 24.
const CountRow theCountRows[] = {
    {"BRepBoxWithItsEdges", BoxModel, {12, 12, 0}},
    {"MeshBox", [] { return ts::MakeModel({ts::MakePolyPart("Mesh")}); }, {12, 0, 0}},
    {"EveryPlacementCounts",
     [] {
         return ts::MakeModel(
             {ts::MakeAssembly("Two", {ts::MakePolyPart("Mesh"), ts::MakePolyPart("Mesh")})});
     },
     {24, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Rows, TransferCounts, ::testing::ValuesIn(theCountRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The same writer transfers the same model twice, and each Transfer recomputes the statistics.
// With PMI off, no lines are counted. With PMI on, the triangles stay at 12 and the saved view's
// two elements add at least 8 line segments. The bound is a minimum rather than an exact count.
TEST(ImageWriterTransfer, ThePMIViewsLinesAreCounted) {
    ModelData_Part part = ts::MakePolyPart("Mesh");
    part.SetPMI(ts::MakePMITable({ts::MakeSavedView("V", 2)}));
    const ModelData_Model model = ts::MakeModel({part});
    Image_Writer writer;
    writer.Parameters() = SmallRed(32, 32);
    ASSERT_TRUE(writer.Transfer(model));
    EXPECT_EQ(PrivateOf(writer).LastFrameStatistics().lineSegments, 0u);
    writer.Parameters().SetShowPMI(true);
    ASSERT_TRUE(writer.Transfer(model));
    EXPECT_EQ(PrivateOf(writer).LastFrameStatistics().triangles, 12u);
    EXPECT_GE(PrivateOf(writer).LastFrameStatistics().lineSegments, 8u);
}

struct SavedViewShownRow {
    const char* name;
    bool showPMI;
    std::function<ModelData_Model()> model;
    bool shown;
};

class TransferShowsSavedView : public ::testing::TestWithParam<SavedViewShownRow> {};

// ShowsSavedView must be true only when PMI is on and the model has a single table whose saved
// view has elements. The rows below leave out one of these conditions each.
TEST_P(TransferShowsSavedView, OnlyWhenAViewWithElementsIsDrawn) {
    Image_Writer writer;
    writer.Parameters() = SmallRed(32, 32);
    writer.Parameters().SetShowPMI(GetParam().showPMI);
    ASSERT_TRUE(writer.Transfer(GetParam().model()));
    EXPECT_EQ(PrivateOf(writer).ShowsSavedView(), GetParam().shown);
}

// The elements argument is the element count of the one saved view. With 0, the view is empty.
ModelData_Model PartWithAView(int elements) {
    ModelData_Part part = ts::MakePolyPart("Mesh");
    part.SetPMI(ts::MakePMITable({ts::MakeSavedView("V", elements)}));
    return ts::MakeModel({part});
}

const SavedViewShownRow theSavedViewShownRows[] = {
    {"PMIOnAndAViewWithElements", true, [] { return PartWithAView(2); }, true},
    {"PMIOff", false, [] { return PartWithAView(2); }, false},
    {"NoPMITable", true, BoxModel, false},
    {"ViewWithoutElements", true, [] { return PartWithAView(0); }, false},
    {"TwoTables", true,
     [] {
         // The same table is set on both parts, so the model holds two tables. The expected false
         // shows that a view is then not shown.
         const ModelData_PMITable table = ts::MakePMITable({ts::MakeSavedView("V", 1)});
         ModelData_Part a = ts::MakePolyPart("A");
         ModelData_Part b = ts::MakePolyPart("B");
         a.SetPMI(table);
         b.SetPMI(table);
         return ts::MakeModel({ts::MakeAssembly("Two", {a, b})});
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Rows, TransferShowsSavedView, ::testing::ValuesIn(theSavedViewShownRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------------------
// Nothing drawn is no picture

ModelData_Part MeshPart(const std::string& name, const ModelData_PolyRepresentation& poly) {
    // The part gets only a fine poly representation and no BRep, so the triangles given are all
    // there is to draw.
    ModelData_Part part{Base_UTF16String(name)};
    part.SetPolyRepresentation(ModelData_RM_FinePoly, poly);
    return part;
}

struct NothingRow {
    const char* name;
    std::function<ModelData_Model()> model;
    /// Set in the settings; null lets the writer choose.
    std::function<std::shared_ptr<ModelData_RepresentationSelector>()> selector;
    // The text that must appear inside the parentheses of the logged error.
    const char* reason;
};

class TransferNothingDrawn : public ::testing::TestWithParam<NothingRow> {};

// Each row's model must make Transfer fail. It must also clear the picture and the statistics from
// an earlier success, log exactly one error with the row's reason, record a failed image_export
// event, and leave WriteFile with nothing to write.
TEST_P(TransferNothingDrawn, FailsWithTheReasonAndKeepsNoPicture) {
    const NothingRow& row = GetParam();
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(32, 32);
    // A picture of something first: a failed transfer must not leave it.
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    // The selector is set only when the row has one. A null function leaves the writer to choose.
    if (row.selector) {
        writer.Parameters().ImageImpl()->representationSelector = row.selector();
    }
    // The collector is a process-wide instance. FindLast reads the most recent image_export event,
    // which the failing transfer below must have recorded.
    internal::Base_AnalyticsCollector& collector =
        internal::Base_AnalyticsCollector::GlobalInstance();
    // Capture begins after the successful transfer, so only the records of the failing one are
    // counted.
    Base_LoggerCapture log;
    EXPECT_FALSE(writer.Transfer(row.model()));
    EXPECT_TRUE(PrivateOf(writer).pixMap.IsNull());
    EXPECT_TRUE(PrivateOf(writer).LastFrameStatistics().IsEmpty());
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records().front().level, Base_Logger::Error);
    // The quoted name is the model's name. This is why every row names its model after the row
    // itself.
    EXPECT_EQ(log.Records().front().message.ToUTF8(), std::string("cannot render \"") + row.name +
                                                          "\": nothing to draw (" + row.reason +
                                                          ")");
    internal::Base_AnalyticsCollector::Event event;
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_TRUE(event.failed);
    // WriteFile fails and creates nothing, not even an empty file, as the folder check below
    // confirms.
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("nothing.png"))));
    EXPECT_TRUE(folder.Entries().empty());
}

const NothingRow theNothingRows[] = {
    {"EmptyModel", [] { return ModelData_Model(Base_UTF16String("EmptyModel")); }, nullptr,
     "the model is empty"},
    {"PartWithoutRepresentations",
     [] {
         // A part with no representation at all.
         return ts::MakeModel({ModelData_Part(Base_UTF16String("Bare"))},
                              "PartWithoutRepresentations");
     },
     nullptr, "no part has a representation to draw"},
    {"AssemblyOfPartsWithoutRepresentations",
     [] {
         // The bare parts sit inside an assembly, and the reason is the same as for a lone bare
         // part.
         return ts::MakeModel({ts::MakeAssembly("Bare", {ModelData_Part(Base_UTF16String("A")),
                                                         ModelData_Part(Base_UTF16String("B"))})},
                              "AssemblyOfPartsWithoutRepresentations");
     },
     nullptr, "no part has a representation to draw"},
    {"NoRepresentationSelected",
     [] { return ts::MakeModel({ts::MakeBoxPart("Box")}, "NoRepresentationSelected"); },
     [] { return std::make_shared<ModelData_RepresentationMaskSelector>(0x10); },
     "no part has a representation to draw"},
    {"TrianglesWithoutArea",
     [] {
         // The first triangle's points all lie on one line, and the second repeats vertex 3 three
         // times. Both have zero area.
         return ts::MakeModel(
             {MeshPart("Flat",
                       ModelData_PolyRepresentation(ModelData_PolyTriangleSet(
                           {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}, {{0, 1, 2}, {3, 3, 3}})))},
             "TrianglesWithoutArea");
     },
     nullptr, "its geometry has no visible triangle, line or point"},
    {"FullyTransparentPart",
     [] {
         ModelData_Part box = ts::MakePolyPart("Glass");
         // An alpha of 0 makes the only part fully transparent, so nothing visible remains.
         box.SetAppearance(ModelData_Appearance(ModelData_Color(1, 0, 0, 0)));
         return ts::MakeModel({box}, "FullyTransparentPart");
     },
     nullptr, "its geometry has no visible triangle, line or point"},
};

INSTANTIATE_TEST_SUITE_P(Rows, TransferNothingDrawn, ::testing::ValuesIn(theNothingRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------------------
// Failures

struct BeyondMemoryRow {
    const char* name;
    std::uint64_t width;
    std::uint64_t height;
    // The text that must follow the model's name in the logged error.
    const char* reason;
};

class TransferBeyondMemory : public ::testing::TestWithParam<BeyondMemoryRow> {};

// Unlike TransferNothingDrawn, this writer has no earlier picture. The renderer's reason must
// appear verbatim after the model's name, and no file may be written.
TEST_P(TransferBeyondMemory, FailsWithTheRenderersReasonAndLeavesNoPicture) {
    const BeyondMemoryRow& row = GetParam();
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(row.width, row.height);
    Base_LoggerCapture log;
    // The model is named Crate, which is the name the expected message quotes.
    EXPECT_FALSE(writer.Transfer(ts::MakeModel({ts::MakeBoxPart("Box")}, "Crate")));
    EXPECT_TRUE(PrivateOf(writer).pixMap.IsNull());
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records().front().level, Base_Logger::Error);
    EXPECT_EQ(log.Records().front().message.ToUTF8(),
              std::string("cannot render \"Crate\": ") + row.reason);
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("big.png"))));
    EXPECT_TRUE(folder.Entries().empty());
}

// The first row's sizes are rejected as too large to address. The second row must be reported as
// lacking memory for 2147483647 x 1048576 pixels.
const BeyondMemoryRow theBeyondMemoryRows[] = {
    {"TooLargeToAddress", 0xFFFFFFFFu, 0xFFFFFFFFu,
     "a picture of 4294967295 x 4294967295 pixels is too large to address"},
    {"NotEnoughMemory", 0x7FFFFFFFu, 0x100000u,
     "there is not enough memory for a picture of 2147483647 x 1048576 pixels"},
};

INSTANTIATE_TEST_SUITE_P(Rows, TransferBeyondMemory, ::testing::ValuesIn(theBeyondMemoryRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A NaN alpha makes the background invalid. The message prints it as nan and states the 0-to-1
// rule, and the picture from the first transfer is dropped.
TEST(ImageWriterTransfer, ABackgroundThatIsNoColourIsRefusedWithTheReason) {
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    writer.Parameters().SetBackgroundColor(ModelData_Color(1, 0, 0, std::nanf("")));
    Base_LoggerCapture log;
    EXPECT_FALSE(writer.Transfer(ts::MakeModel({ts::MakeBoxPart("Box")}, "Crate")));
    EXPECT_TRUE(PrivateOf(writer).pixMap.IsNull());
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records().front().message.ToUTF8(),
              "cannot render \"Crate\": the background colour (1, 0, 0, nan) is not a colour: "
              "each component must be a number from 0 to 1");
}

TEST(ImageWriterTransfer, FailedTransferDropsTheEarlierPicture) {
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    // The same sizes as the TooLargeToAddress row. The failing transfer must not leave the 16 x 16
    // picture from the line above.
    writer.Parameters().SetWidth(0xFFFFFFFFu);
    writer.Parameters().SetHeight(0xFFFFFFFFu);
    EXPECT_FALSE(writer.Transfer(BoxModel()));
    EXPECT_TRUE(PrivateOf(writer).pixMap.IsNull());
}

// An exception thrown from the representation selector must leave Transfer unchanged. The earlier
// picture must remain the very same pixmap and can still be written.
TEST(ImageWriterTransfer, ExceptionsPassThroughAndKeepThePicture) {
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    // Kept only so that IsSame can check, after the throw, that the pixmap is the same object.
    const ModelData_PixMap before = PrivateOf(writer).pixMap;

    writer.Parameters().ImageImpl()->representationSelector = std::make_shared<ThrowingSelector>();
    EXPECT_THROW(writer.Transfer(BoxModel()), std::runtime_error);
    EXPECT_TRUE(PrivateOf(writer).pixMap.IsSame(before));
    EXPECT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("kept.png"))));
}

} // namespace
} // namespace velmor
