// WriteFile's pictures: each format decodes with the picture's size and
// background, every pixel lands where it belongs, and bad names fail
// without leaving files. (How files are replaced: writer_files_test.cpp.)
#include "ImageTestSupport.hxx"
#include "WriterTestSupport.hxx"

#include <Image_Writer.hxx>
#include <Image_Writer_Private.hxx>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace velmor {
namespace {

using testing::BoxModel;
using testing::Decode;
using testing::Near;
using testing::Pattern;
using testing::PixelAt;
using testing::PrivateOf;
using testing::SmallRed;
using testing::TestFolder;
using testing::Text;
using testing::theRed;

// --------------------------------------------------------------------------
// Formats

struct FormatRow {
    const char* name;
    const char* extension;
    float alpha;     // background alpha: below 1 gives an RGBA picture
    float tolerance; // JPEG is lossy
    bool keepsAlpha; // the decoded file carries the background alpha
};

class SavedFormat : public ::testing::TestWithParam<FormatRow> {};

// The background is red with the row's alpha. An alpha below 1 makes Transfer keep an RGBA picture
// instead of RGB. After decoding, all four corners must match the background, with the expected
// alpha taken from the row only when keepsAlpha is set and 1 otherwise. The pixel 32,24 is the
// middle of the 64 x 48 picture.
TEST_P(SavedFormat, DecodesWithSizeAndBackground) {
    const FormatRow& row = GetParam();
    TestFolder folder;
    const std::string name = std::string("box") + row.extension;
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
        // JPEG's loss is added on top of the 0.003 every format gets. keepsAlpha is passed as the
        // last argument to Near.
        EXPECT_TRUE(Near(color, expected, row.tolerance + 0.003f, row.keepsAlpha))
            << corner.first << "," << corner.second << " " << Text(color);
    }
    // The box is in the middle and is not drawn in the background colour.
    EXPECT_FALSE(Near(PixelAt(decoded, 32, 24), theRed, 0.1f)) << Text(PixelAt(decoded, 32, 24));
}

// The upper-case .PNG row checks that the extension is matched regardless of case. JPEG rows get
// 0.06 of extra tolerance. The translucent JPEG row still renders RGBA, yet expects an opaque file
// because keepsAlpha is false.
const FormatRow theFormatRows[] = {
    {"Png", ".png", 1.0f, 0.0f, false},
    {"Bmp", ".bmp", 1.0f, 0.0f, false},
    {"Jpg", ".jpg", 1.0f, 0.06f, false},
    {"Jpeg", ".jpeg", 1.0f, 0.06f, false},
    {"PngInUpperCase", ".PNG", 1.0f, 0.0f, false},
    {"TranslucentPngKeepsAlpha", ".png", 0.5f, 0.0f, true},
    {"TranslucentBmpKeepsAlpha", ".bmp", 0.5f, 0.0f, true},
    {"TranslucentJpgIsOpaque", ".jpg", 0.5f, 0.06f, false},
};

// The lambda turns each row's name into the instance name.
INSTANTIATE_TEST_SUITE_P(Rows, SavedFormat, ::testing::ValuesIn(theFormatRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageWriterSave, TwoWritesSaveTheSamePicture) {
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

// The name carries bytes above 0x7F. The folder must list exactly that byte string, which shows
// the UTF-16 path was turned back into the same UTF-8 bytes.
TEST(ImageWriterSave, NonAsciiPathIsWrittenAsUTF8) {
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    const std::string name = "Bild \xC3\xA4\xE2\x82\xAC.png";
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File(name))));
    EXPECT_EQ(folder.Entries(), std::set<std::string>{name});
}

// --------------------------------------------------------------------------
// Pixel layouts written without shearing

struct LayoutRow {
    const char* name;
    ModelData_PixelFormat format;
    std::uint32_t width;
    const char* extension;
};

class SavedLayout : public ::testing::TestWithParam<LayoutRow> {};

// The picture comes from Pattern via Hold instead of a render, so WriteFile runs with no Transfer.
// Every pixel is compared, because a single row read from a wrong offset would shift all the rows
// after it.
TEST_P(SavedLayout, EveryPixelArrivesWhereItBelongs) {
    const LayoutRow& row = GetParam();
    const std::uint32_t height = 7;
    TestFolder folder;
    Image_Writer writer;
    testing::Hold(writer, Pattern(row.format, row.width, height));
    const std::string path = folder.File(std::string(row.name) + row.extension);
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(path)));

    Image_AlienPixMap decoded;
    ASSERT_TRUE(Decode(path, decoded));
    ASSERT_EQ(decoded.SizeX(), row.width);
    ASSERT_EQ(decoded.SizeY(), height);
    const ModelData_PixMap& source = PrivateOf(writer).pixMap;
    int wrong = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < row.width; ++x) {
            // Each source pixel starts at the row's own start plus x times the bytes per pixel, so
            // any row padding is skipped just as the saver has to skip it.
            const unsigned char* p = source.Row(y) + x * source.BytesPerPixel();
            ModelData_Color expected;
            if (source.BytesPerPixel() == 1) {
                // A one-byte gray value is repeated into red, green and blue. Three bytes give
                // opaque RGB, and a fourth byte is alpha.
                expected = ModelData_Color(p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f);
            } else {
                expected = ModelData_Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f,
                                           source.BytesPerPixel() == 4 ? p[3] / 255.0f : 1.0f);
            }
            if (!Near(PixelAt(decoded, static_cast<int>(x), static_cast<int>(y)), expected, 0.002f,
                      source.BytesPerPixel() == 4)) {
                ++wrong;
            }
        }
    }
    // Any pixel off by more than 0.002 counts as wrong, and one wrong pixel fails the row.
    EXPECT_EQ(wrong, 0);
}

// A width of 301 gives rows of 903 RGB bytes or 301 gray bytes, neither a multiple of 4, so
// padding in the pixmap or the file format must be handled. Width 1 is the smallest row possible.
const LayoutRow theLayoutRows[] = {
    {"RgbOddWidthPng", ModelData_PF_RGB, 301, ".png"},
    {"RgbOddWidthBmp", ModelData_PF_RGB, 301, ".bmp"},
    {"RgbWidthOne", ModelData_PF_RGB, 1, ".png"},
    {"RgbaOddWidthPng", ModelData_PF_RGBA, 301, ".png"},
    {"GrayOddWidthPng", ModelData_PF_Gray, 301, ".png"},
    {"GrayOddWidthBmp", ModelData_PF_Gray, 301, ".bmp"},
};

INSTANTIATE_TEST_SUITE_P(Rows, SavedLayout, ::testing::ValuesIn(theLayoutRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A rendered RGB picture 301 wide needs 301 x 3 = 903 bytes per row. A RowBytes of 904 shows one
// padding byte per row. If rows were read as packed, each row would begin one byte later than the
// last, and the corners at x 300 would not come out red.
TEST(ImageWriterSave, OddWidthRenderedPictureIsWrittenUnsheared) {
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

TEST(ImageWriterSave, WriteFileBeforeTransferFailsAndCreatesNoFile) {
    // Without a Transfer there is no picture, so WriteFile fails before anything is created and
    // the folder stays empty.
    TestFolder folder;
    Image_Writer writer;
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("none.png"))));
    EXPECT_TRUE(folder.Entries().empty());
}

struct BadPathRow {
    const char* name;
    // Built from the test's own folder, since each run gets a fresh one.
    std::function<std::string(const TestFolder& folder)> path;
};

class SaveBadPath : public ::testing::TestWithParam<BadPathRow> {};

// A folder named taken.png and a one-byte file plain.txt are made first, so that the
// target-is-a-folder and parent-is-a-file rows have something to meet. After the failed write, the
// listing must equal the one taken before, and plain.txt must still hold "x".
TEST_P(SaveBadPath, FailsWithoutLeavingFiles) {
    TestFolder folder;
    std::filesystem::create_directory(folder.Path() / "taken.png");
    { std::ofstream(folder.File("plain.txt")) << "x"; }
    const std::set<std::string> existing = folder.Entries();

    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(GetParam().path(folder))));
    EXPECT_EQ(folder.Entries(), existing);
    EXPECT_EQ(testing::FileBytes(folder.File("plain.txt")), "x");
}

// The folder-path row ends in a slash and so names no file. The empty-path row returns an empty
// string.
const BadPathRow theBadPathRows[] = {
    {"UnknownExtension", [](const TestFolder& f) { return f.File("picture.xyz"); }},
    {"NoExtension", [](const TestFolder& f) { return f.File("picture"); }},
    {"MissingFolder", [](const TestFolder& f) { return f.File("missing/picture.png"); }},
    {"TargetIsAFolder", [](const TestFolder& f) { return f.File("taken.png"); }},
    {"ParentIsAFile", [](const TestFolder& f) { return f.File("plain.txt/picture.png"); }},
    {"FolderPath", [](const TestFolder& f) { return f.Path().string() + "/"; }},
    {"EmptyPath", [](const TestFolder&) { return std::string(); }},
};

INSTANTIATE_TEST_SUITE_P(Rows, SaveBadPath, ::testing::ValuesIn(theBadPathRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor
