// The image writer on small models built in code: choices, pictures, files,
// analytics and failures.
#include "ImageTestSupport.hxx"

#include <Image_Writer.hxx>
#include <Image_WriterParametersImpl.hxx>
#include <Image_Writer_Private.hxx>

#include <velmor/Base_AnalyticsCollector.hxx>
#include <velmor/Base_Logger.hxx>
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_BIMModel.hxx>
#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/ModelData_RepresentationNameSelector.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor {
namespace {

using internal::Base_AnalyticsCollector;
using internal::Image_Writer_Private;
using testing::Decode;
using testing::Near;
using testing::Pattern;
using testing::PixelAt;
using testing::TestFolder;
using testing::Text;
namespace ts = testsupport;

// This is the background SmallRed sets. Tests compare pixels against it to tell background from
// model.
const ModelData_Color theRed(1.0f, 0.0f, 0.0f, 1.0f);

// Reaches the writer's private part by a static_cast of the pointer from Private(). The reference
// is good only while the writer lives.
Image_Writer_Private& PrivateOf(Image_Writer& writer) {
    return *static_cast<Image_Writer_Private*>(writer.Private());
}

// Builds a model with a single part named "Box" that holds a box.
ModelData_Model BoxModel() {
    return ts::MakeModel({ts::MakeBoxPart("Box")});
}

// Starts from fresh parameters, so each call gives a new, unshared object. The defaults give a 64
// x 48 picture on the red background.
Image_WriterParameters SmallRed(std::uint64_t width = 64, std::uint64_t height = 48) {
    Image_WriterParameters parameters;
    parameters.SetWidth(width);
    parameters.SetHeight(height);
    parameters.SetBackgroundColor(theRed);
    return parameters;
}

// --------------------------------------------------------------------------
// Construction and framework queries

TEST(ImageWriter, NewWriterAnswersTheFrameworkQueries) {
    Image_Writer writer;
    Image_Writer_Private& impl = PrivateOf(writer);
    EXPECT_EQ(sizeof(Image_Writer), 16u);
    EXPECT_FLOAT_EQ(impl.NumericHint(), 10.0f);
    const Image_Writer_Private::MaskList masks = impl.RepresentationMasks();
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(masks.front(), 113u);
    EXPECT_TRUE(impl.pixMap.IsNull());
    EXPECT_EQ(writer.Parameters().Width(), 1024u);
    EXPECT_EQ(&writer.Parameters(), &impl.parameters);
    // Transfer does not render a BIM model and returns false for it.
    EXPECT_FALSE(writer.Transfer(ModelData_BIMModel(Base_UTF16String("bim"))));
}

TEST(ImageWriter, AssignedParametersAreShared) {
    Image_Writer writer;
    const Image_WriterParameters shared = SmallRed(10, 20);
    // Assignment shares the object, so a change made through shared reaches the writer.
    writer.Parameters() = shared;
    EXPECT_EQ(writer.Parameters().Impl(), shared.Impl());
    shared.ImageImpl()->width = 33;
    EXPECT_EQ(writer.Parameters().Width(), 33u);
}

// --------------------------------------------------------------------------
// Choices made before rendering

TEST(ImageWriter, ChosenSelectorLastsOneTransfer) {
    // Whatever selector and display mode Transfer uses for a render are not written back into the
    // shared parameters. After a successful render, the selector is still empty and displayMode is
    // still 100.
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    EXPECT_FALSE(writer.Parameters().ImageImpl()->representationSelector);
    EXPECT_EQ(writer.Parameters().ImageImpl()->displayMode, 100);
}

// --------------------------------------------------------------------------
// Pictures

TEST(ImageWriter, TransferKeepsAPictureOfTheRequestedSize) {
    // Expected sizes follow Transfer's rules. A zero in either dimension gives the 1024 x 1024
    // default for both, and only the low 32 bits count, so (1 << 32) + 40 gives 40 and (3 << 32) +
    // 30 gives 30. The opaque red background gives RGB in every row.
    struct Row {
        const char* name;
        std::uint64_t width;
        std::uint64_t height;
        std::uint32_t expectedWidth;
        std::uint32_t expectedHeight;
    } rows[] = {
        {"plain", 64, 48, 64, 48},
        {"zero width", 0, 300, 1024, 1024},
        {"zero height", 300, 0, 1024, 1024},
        {"low 32 bits", (std::uint64_t{1} << 32) + 40, (std::uint64_t{3} << 32) + 30, 40, 30},
        {"odd width", 301, 7, 301, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Image_Writer writer;
        writer.Parameters() = SmallRed(row.width, row.height);
        ASSERT_TRUE(writer.Transfer(BoxModel()));
        const ModelData_PixMap& picture = PrivateOf(writer).pixMap;
        ASSERT_FALSE(picture.IsNull());
        EXPECT_EQ(picture.Width(), row.expectedWidth);
        EXPECT_EQ(picture.Height(), row.expectedHeight);
        EXPECT_EQ(picture.PixelFormat(), ModelData_PF_RGB);
    }
}

// Each row gives an extension, a background alpha, a tolerance for lossy formats and whether the
// decoded file keeps the alpha.
struct FormatRow {
    const char* extension;
    float alpha;     // background alpha: below 1 gives an RGBA picture
    float tolerance; // JPEG is lossy
    bool keepsAlpha; // the decoded file carries the background alpha
};

// Rows with alpha below 1 get an -rgba suffix, so the translucent PNG and BMP files do not
// overwrite the opaque ones in the shared folder. Corners must show the background and the middle
// pixel 32,24 must not.
TEST(ImageWriter, SavedFilesDecodeWithSizeAndBackground) {
    const FormatRow rows[] = {
        {".png", 1.0f, 0.0f, false},   {".bmp", 1.0f, 0.0f, false},  {".jpg", 1.0f, 0.06f, false},
        {".jpeg", 1.0f, 0.06f, false}, {".PNG", 1.0f, 0.0f, false},  {".png", 0.5f, 0.0f, true},
        {".bmp", 0.5f, 0.0f, true},    {".jpg", 0.5f, 0.06f, false},
    };
    TestFolder folder;
    for (const FormatRow& row : rows) {
        const std::string name =
            std::string("box") + (row.alpha < 1 ? "-rgba" : "") + row.extension;
        SCOPED_TRACE(name);
        Image_Writer writer;
        writer.Parameters() = SmallRed(64, 48);
        writer.Parameters().SetBackgroundColor(ModelData_Color(1.0f, 0.0f, 0.0f, row.alpha));
        ASSERT_TRUE(writer.Transfer(BoxModel()));
        EXPECT_EQ(PrivateOf(writer).pixMap.PixelFormat(),
                  row.alpha < 1 ? ModelData_PF_RGBA : ModelData_PF_RGB);
        ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File(name))));

        Image_AlienPixMap decoded;
        ASSERT_TRUE(Decode(folder.File(name), decoded));
        EXPECT_EQ(decoded.SizeX(), 64u);
        EXPECT_EQ(decoded.SizeY(), 48u);
        const ModelData_Color expected(1.0f, 0.0f, 0.0f, row.keepsAlpha ? row.alpha : 1.0f);
        for (const auto& corner : {std::pair<int, int>{0, 0}, {63, 0}, {0, 47}, {63, 47}}) {
            const ModelData_Color color = PixelAt(decoded, corner.first, corner.second);
            EXPECT_TRUE(Near(color, expected, row.tolerance + 0.003f, row.keepsAlpha))
                << corner.first << "," << corner.second << " " << Text(color);
        }
        // The box is in the middle and is not drawn in the background colour.
        EXPECT_FALSE(Near(PixelAt(decoded, 32, 24), theRed, 0.1f))
            << Text(PixelAt(decoded, 32, 24));
    }
}

// Byte-identical files and an unchanged pixmap show that WriteFile only reads the picture. A
// repeated name replaces the earlier file instead of adding one.
TEST(ImageWriter, TwoWritesSaveTheSamePicture) {
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed();
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    const ModelData_PixMap before = PrivateOf(writer).pixMap;
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("a.png"))));
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("b.png"))));
    EXPECT_TRUE(PrivateOf(writer).pixMap.IsSame(before));
    const std::string first = testing::FileBytes(folder.File("a.png"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, testing::FileBytes(folder.File("b.png")));
    // Writing over an existing file replaces it.
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("a.png"))));
    EXPECT_EQ(first, testing::FileBytes(folder.File("a.png")));
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"a.png", "b.png"}));
}

TEST(ImageWriter, NonAsciiPathIsWrittenAsUTF8) {
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    // The name carries bytes above 0x7F.
    const std::string name = "Bild \xC3\xA4\xE2\x82\xAC.png";
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File(name))));
    // The folder must list the exact byte string of the name.
    EXPECT_EQ(folder.Entries(), std::set<std::string>{name});
}

// ShowPMI is on, but the box model has no saved view, yet the render still frames the box. The
// corner stays background, and the centre 32,32 of the 64 x 64 picture does not.
TEST(ImageWriter, ShowPMIWithoutSavedViewsStillFramesTheModel) {
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(64, 64);
    writer.Parameters().SetShowPMI(true);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("pmi.png"))));
    Image_AlienPixMap decoded;
    ASSERT_TRUE(Decode(folder.File("pmi.png"), decoded));
    EXPECT_TRUE(Near(PixelAt(decoded, 0, 0), theRed, 0.003f));
    EXPECT_FALSE(Near(PixelAt(decoded, 32, 32), theRed, 0.1f));
}

TEST(ImageWriter, PMISavedViewIsDrawnFromItsCamera) {
    // A flat plate framed by FitAll: seen from above it covers the point a
    // quarter in from the corner; seen from the default isometric direction
    // it is a thin rhombus that does not.
    ModelData_Part plate(ts::MakeBoxBRep(10, 10, 0.1), Base_UTF16String("Plate"));
    // The camera is 50 above the plate's centre 5,5, looks straight down and has +Y as its up
    // direction.
    const ModelData_PMICamera above = ts::MakeCamera({5, 5, 50}, {5, 5, 0}, {0, 1, 0});
    plate.SetPMI(ts::MakePMITable({ts::MakeSavedView("Top", 1, above)}));
    const ModelData_Model model = ts::MakeModel({plate});

    for (const bool showPMI : {true, false}) {
        SCOPED_TRACE(showPMI ? "PMI on" : "PMI off");
        Image_Writer writer;
        writer.Parameters() = SmallRed(64, 64);
        writer.Parameters().SetShowPMI(showPMI);
        ASSERT_TRUE(writer.Transfer(model));
        const ModelData_PixMap& picture = PrivateOf(writer).pixMap;
        // Top view: the plate covers the point a quarter in from the corner.
        const unsigned char* pixel = picture.Row(16) + 16 * picture.BytesPerPixel();
        const bool isBackground = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
        EXPECT_EQ(isBackground, !showPMI);
    }
}

// --------------------------------------------------------------------------
// Pixel layouts written without shearing

TEST(ImageWriter, EveryPixelArrivesWhereItBelongs) {
    struct Row {
        const char* name;
        ModelData_PixelFormat format;
        std::uint32_t width;
        const char* extension;
    } rows[] = {
        {"RGB, odd width, PNG", ModelData_PF_RGB, 301, ".png"},
        {"RGB, odd width, BMP", ModelData_PF_RGB, 301, ".bmp"},
        {"RGB, width 1", ModelData_PF_RGB, 1, ".png"},
        {"RGBA, odd width, PNG", ModelData_PF_RGBA, 301, ".png"},
        {"Gray, odd width, PNG", ModelData_PF_Gray, 301, ".png"},
        {"Gray, odd width, BMP", ModelData_PF_Gray, 301, ".bmp"},
    };
    TestFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::uint32_t height = 7;
        Image_Writer writer;
        // The pattern is assigned straight into the private pixmap, so WriteFile needs no
        // Transfer.
        PrivateOf(writer).pixMap = Pattern(row.format, row.width, height);
        // File names use the first four characters of the row name, such as "RGB," or "Gray". Rows
        // sharing that prefix and the extension overwrite each other, and each file is decoded
        // before the next row writes.
        const std::string path = folder.File(std::string(row.name).substr(0, 4) + row.extension);
        ASSERT_TRUE(writer.WriteFile(Base_UTF16String(path)));

        Image_AlienPixMap decoded;
        ASSERT_TRUE(Decode(path, decoded));
        ASSERT_EQ(decoded.SizeX(), row.width);
        ASSERT_EQ(decoded.SizeY(), height);
        const ModelData_PixMap& source = PrivateOf(writer).pixMap;
        int wrong = 0;
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < row.width; ++x) {
                const unsigned char* p = source.Row(y) + x * source.BytesPerPixel();
                ModelData_Color expected;
                // One byte per pixel means gray, repeated into the three channels. Otherwise the
                // first three bytes are RGB, and a fourth, where present, is alpha.
                if (source.BytesPerPixel() == 1) {
                    expected = ModelData_Color(p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f);
                } else {
                    expected = ModelData_Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f,
                                               source.BytesPerPixel() == 4 ? p[3] / 255.0f : 1.0f);
                }
                if (!Near(PixelAt(decoded, static_cast<int>(x), static_cast<int>(y)), expected,
                          0.002f, source.BytesPerPixel() == 4)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// 301 RGB pixels take 903 bytes, so a RowBytes of 904 means one padding byte per row. Red corners
// at x 300 on rows 0 and 6 show that each row was read from its own start despite the padding.
TEST(ImageWriter, OddWidthRenderedPictureIsWrittenUnsheared) {
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(301, 7);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    EXPECT_EQ(PrivateOf(writer).pixMap.RowBytes(), 904u);
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("odd.bmp"))));
    Image_AlienPixMap decoded;
    ASSERT_TRUE(Decode(folder.File("odd.bmp"), decoded));
    EXPECT_EQ(decoded.SizeX(), 301u);
    EXPECT_EQ(decoded.SizeY(), 7u);
    for (const auto& corner : {std::pair<int, int>{0, 0}, {300, 0}, {0, 6}, {300, 6}}) {
        EXPECT_TRUE(Near(PixelAt(decoded, corner.first, corner.second), theRed, 0.003f));
    }
}

// --------------------------------------------------------------------------
// Failures

TEST(ImageWriter, WriteFileBeforeTransferFailsAndCreatesNoFile) {
    TestFolder folder;
    Image_Writer writer;
    // Nothing has been rendered yet, so there is nothing to save and no file may appear.
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("none.png"))));
    EXPECT_TRUE(folder.Entries().empty());
}

// The folder taken.png and the file plain.txt give the target-is-a-folder and parent-is-a-file
// rows something to meet. One rendered writer serves every row. After each row the listing must
// still match the one taken before the loop, and plain.txt must keep its content.
TEST(ImageWriter, BadPathsFailWithoutLeavingFiles) {
    TestFolder folder;
    std::filesystem::create_directory(folder.Path() / "taken.png");
    { std::ofstream(folder.File("plain.txt")) << "x"; }
    const std::set<std::string> existing = folder.Entries();

    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    struct Row {
        const char* name;
        std::string path;
    } rows[] = {
        {"unknown extension", folder.File("picture.xyz")},
        {"no extension", folder.File("picture")},
        {"missing folder", folder.File("missing/picture.png")},
        {"target is a folder", folder.File("taken.png")},
        {"parent is a file", folder.File("plain.txt/picture.png")},
        {"folder path", folder.Path().string() + "/"},
        {"empty path", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(writer.WriteFile(Base_UTF16String(row.path)));
        EXPECT_EQ(folder.Entries(), existing);
    }
    EXPECT_EQ(testing::FileBytes(folder.File("plain.txt")), "x");
}

// Each row fails in the renderer for a different reason. 4294967295 x 4294967295 cannot be
// addressed at all, while 2147483647 x 1048576 can be addressed but not allocated. Transfer must
// return false and leave no picture. It must also log exactly one error that names the model
// "Crate" and gives the renderer's reason. A later WriteFile must then fail without creating
// big.png.
TEST(ImageWriter, PicturesBeyondMemoryFailWithTheRenderersReason) {
    TestFolder folder;
    const struct {
        std::uint64_t width;
        std::uint64_t height;
        const char* reason;
    } rows[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu,
         "a picture of 4294967295 x 4294967295 pixels is too large to address"},
        {0x7FFFFFFFu, 0x100000u,
         "there is not enough memory for a picture of 2147483647 x 1048576 pixels"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        Image_Writer writer;
        writer.Parameters() = SmallRed(row.width, row.height);
        Base_LoggerCapture log;
        EXPECT_FALSE(writer.Transfer(ts::MakeModel({ts::MakeBoxPart("Box")}, "Crate")));
        EXPECT_TRUE(PrivateOf(writer).pixMap.IsNull());
        ASSERT_EQ(log.Records().size(), 1u);
        EXPECT_EQ(log.Records().front().level, Base_Logger::Error);
        EXPECT_EQ(log.Records().front().message.ToUTF8(),
                  std::string("cannot render \"Crate\": ") + row.reason);
        EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("big.png"))));
    }
    EXPECT_TRUE(folder.Entries().empty());
}

// The four corners must be the red background. The four pixels around the centre 8192,8192 must
// all be drawn, so the pieces meeting at the middle join without a gap of background.
TEST(ImageWriter, PrintSizedPicturesAreRenderedInTiles) {
    // 16384 x 16384 is larger than the GL's largest multisampled buffer.
    Image_Writer writer;
    writer.Parameters() = SmallRed(16384, 16384);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    const ModelData_PixMap& picture = PrivateOf(writer).pixMap;
    ASSERT_EQ(picture.Width(), 16384u);
    ASSERT_EQ(picture.Height(), 16384u);
    // Three bytes per pixel, because the opaque background gives RGB. size_t keeps the byte offset
    // in a wide type.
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

// A false Transfer also drops the picture of the earlier success. The pixmap is null afterwards,
// so a following WriteFile has nothing stale to save.
TEST(ImageWriter, FailedTransferDropsTheEarlierPicture) {
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    writer.Parameters().SetWidth(0xFFFFFFFFu);
    writer.Parameters().SetHeight(0xFFFFFFFFu);
    EXPECT_FALSE(writer.Transfer(BoxModel()));
    EXPECT_TRUE(PrivateOf(writer).pixMap.IsNull());
}

// A selector whose comparison fails the way a framework call may.
class ThrowingSelector : public ModelData_RepresentationSelector {
public:
    // Built with MaskKind. IsEqual throws, so a Transfer that compares this selector with another
    // one leaves by this exception.
    ThrowingSelector() : ModelData_RepresentationSelector(MaskKind) {}
    bool IsEqual(const ModelData_RepresentationSelector&) const override {
        throw std::runtime_error("selector comparison failed");
    }
};

// An exception out of Transfer leaves the earlier picture in place, which IsSame checks against
// the copy taken before. That picture can still be saved, unlike the null pixmap a false return
// leaves.
TEST(ImageWriter, ExceptionsPassThroughAndKeepThePicture) {
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    const ModelData_PixMap before = PrivateOf(writer).pixMap;

    writer.Parameters().ImageImpl()->representationSelector = std::make_shared<ThrowingSelector>();
    EXPECT_THROW(writer.Transfer(BoxModel()), std::runtime_error);
    EXPECT_TRUE(PrivateOf(writer).pixMap.IsSame(before));
    EXPECT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("kept.png"))));
}

// --------------------------------------------------------------------------
// Analytics

TEST(ImageWriter, EachTransferOpensAnEventThatGetsTheSaveResult) {
    // The collector is global, so it is cleared first to count only this test's events.
    Base_AnalyticsCollector& collector = Base_AnalyticsCollector::GlobalInstance();
    collector.Clear();
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);

    // A WriteFile before any Transfer fails without opening an event.
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("early.png"))));
    EXPECT_TRUE(collector.Events().empty());

    // Each successful Transfer opens an image_export event that has no result yet and is not
    // marked failed.
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    Base_AnalyticsCollector::Event event;
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_FALSE(event.hasResult);
    EXPECT_FALSE(event.failed);

    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("a.png"))));
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_TRUE(event.hasResult);
    EXPECT_TRUE(event.result);
    EXPECT_FALSE(event.failed);

    // The first result of an event is its outcome; a later write changes nothing.
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("a.xyz"))));
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_TRUE(event.result);
    EXPECT_FALSE(event.failed);
    EXPECT_EQ(collector.Events().size(), 1u);

    // A failed save is recorded as the false result of the new event.
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("missing/a.png"))));
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_EQ(collector.Events().size(), 2u);
    EXPECT_TRUE(event.hasResult);
    EXPECT_FALSE(event.result);
    EXPECT_FALSE(event.failed);

    // A failed render still opens an event, a third one, marked failed and with no result because
    // no write followed.
    writer.Parameters().SetWidth(0xFFFFFFFFu);
    writer.Parameters().SetHeight(0xFFFFFFFFu);
    EXPECT_FALSE(writer.Transfer(BoxModel()));
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_EQ(collector.Events().size(), 3u);
    EXPECT_TRUE(event.failed);
    EXPECT_FALSE(event.hasResult);
}

// --------------------------------------------------------------------------
// Framework heap

TEST(ImageWriter, FrameworkHeapIsBackToItsStartAfterwards) {
    // The warm-up render lets the framework make its lasting allocations before the count is read.
    TestFolder folder;
    // Let the framework build what it keeps for the whole process first.
    {
        Image_Writer warmUp;
        warmUp.Parameters() = SmallRed(8, 8);
        ASSERT_TRUE(warmUp.Transfer(BoxModel()));
    }
    const std::size_t before = velmor_live_allocations();
    {
        Image_Writer writer;
        writer.Parameters() = SmallRed(16, 16);
        ASSERT_TRUE(writer.Transfer(ts::MakeMixedAssemblyModel()));
        ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("a.png"))));
        EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("a.xyz"))));
        writer.Parameters().SetShowPMI(true);
        ASSERT_TRUE(writer.Transfer(BoxModel()));
        writer.Parameters().ImageImpl()->representationSelector =
            std::make_shared<ThrowingSelector>();
        EXPECT_THROW(writer.Transfer(BoxModel()), std::runtime_error);
        // Clearing the selector lets the oversized render return false instead of throwing, so
        // both error paths are measured.
        writer.Parameters().ImageImpl()->representationSelector.reset();
        writer.Parameters().SetWidth(0xFFFFFFFFu);
        writer.Parameters().SetHeight(0xFFFFFFFFu);
        EXPECT_FALSE(writer.Transfer(BoxModel()));
    }
    // Everything taken inside the block, including by the thrown and the failed transfers, must be
    // freed by now.
    EXPECT_EQ(velmor_live_allocations(), before);
}

} // namespace
} // namespace velmor
