// The read-back check of saved pictures: whole files pass, every kind of
// damage a failed write leaves is found.
#include "ImageTestSupport.hxx"

#include <Image_PictureFileCheck.hxx>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

namespace velmor {
namespace {

namespace fs = std::filesystem;
using internal::Image_CheckPictureFile;
using testing::FileBytes;
using testing::TestFolder;

/// A picture saved by OCCT as the writer saves it, 37 x 23 pixels.
std::string SavedPicture(const TestFolder& folder, const std::string& extension) {
    // Copies a 37 x 23 RGB pattern into an Image_AlienPixMap and saves it under "whole" plus the
    // extension, which picks the format. It returns the saved bytes.
    const ModelData_PixMap source = testing::Pattern(ModelData_PF_RGB, 37, 23);
    Image_AlienPixMap picture;
    EXPECT_TRUE(picture.InitTrash(Image_Format_RGB, 37, 23));
    for (std::size_t row = 0; row < 23; ++row) {
        // Each row is 37 pixels of 3 bytes, 111 bytes, copied unchanged from the RGB source.
        std::memcpy(picture.ChangeRow(row), source.Row(static_cast<std::uint32_t>(row)), 37 * 3);
    }
    const std::string path = folder.File("whole" + extension);
    EXPECT_TRUE(picture.Save(TCollection_AsciiString(path.c_str())));
    return FileBytes(path);
}

// Takes the whole file's bytes by value and returns a damaged copy.
struct DamageRow {
    const char* name;
    std::function<std::string(std::string bytes)> damage;
};

const DamageRow theDamages[] = {
    {"cut after 1 byte", [](std::string b) { return b.substr(0, 1); }},
    {"cut to a third", [](std::string b) { return b.substr(0, b.size() / 3); }},
    {"cut to two thirds", [](std::string b) { return b.substr(0, b.size() * 2 / 3); }},
    {"last byte missing", [](std::string b) { return b.substr(0, b.size() - 1); }},
    {"empty", [](std::string) { return std::string(); }},
    {"bytes after the end", [](std::string b) { return b + std::string(16, '\0'); }},
};

// For each format the whole file passes with an empty reason, a width or height off by one fails,
// and each damage from theDamages fails.
TEST(PictureFileCheck, WholePicturesPassAndDamagedOnesAreFound) {
    for (const char* extension : {".png", ".jpg", ".jpeg", ".bmp"}) {
        SCOPED_TRACE(extension);
        TestFolder folder;
        const std::string whole = SavedPicture(folder, extension);
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(Image_CheckPictureFile(folder.File(std::string("whole") + extension), 37, 23),
                  "");
        EXPECT_NE(Image_CheckPictureFile(folder.File(std::string("whole") + extension), 38, 23),
                  "");
        EXPECT_NE(Image_CheckPictureFile(folder.File(std::string("whole") + extension), 37, 22),
                  "");
        for (const DamageRow& row : theDamages) {
            SCOPED_TRACE(row.name);
            // Readers of the other formats tolerate trailing bytes.
            if (std::string(row.name) == "bytes after the end" &&
                std::string(extension) == ".ppm") {
                continue;
            }
            const std::string path = folder.File(std::string("damaged") + extension);
            // The temporary stream is closed at the end of the statement, so the damaged file is
            // complete before it is checked; each row overwrites the same path.
            std::ofstream(path, std::ios::binary) << row.damage(whole);
            EXPECT_NE(Image_CheckPictureFile(path, 37, 23), "");
        }
    }
}

// Flips one bit at three places. Byte 20 lies in the IHDR data, after the 8-byte signature, the
// chunk's 4-byte length and its 4-byte type. Size minus 6 lies in the type of the closing 12-byte
// chunk.
TEST(PictureFileCheck, ChangedBytesOfAPngBreakItsChecksum) {
    TestFolder folder;
    const std::string whole = SavedPicture(folder, ".png");
    for (const std::size_t at : {std::size_t{20}, whole.size() / 2, whole.size() - 6}) {
        SCOPED_TRACE(at);
        std::string changed = whole;
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        const std::string path = folder.File("changed.png");
        std::ofstream(path, std::ios::binary) << changed;
        EXPECT_NE(Image_CheckPictureFile(path, 37, 23), "");
    }
}

TEST(PictureFileCheck, ReasonsNameWhatIsWrong) {
    TestFolder folder;
    const std::string png = SavedPicture(folder, ".png");
    // Dropping the last 12 bytes removes the closing IEND chunk, which is a 4-byte length, a
    // 4-byte type and a 4-byte CRC with no data.
    std::ofstream(folder.File("cut.png"), std::ios::binary) << png.substr(0, png.size() - 12);
    EXPECT_EQ(Image_CheckPictureFile(folder.File("cut.png"), 37, 23),
              "the PNG data ends before its last chunk");
    // whole.png is present because SavedPicture wrote it into this folder just above.
    EXPECT_EQ(Image_CheckPictureFile(folder.File("whole.png"), 40, 23),
              "the PNG file holds a 37 x 23 picture instead of 40 x 23");

    const std::string jpeg = SavedPicture(folder, ".jpg");
    // The two bytes dropped are the JPEG end-of-image marker.
    std::ofstream(folder.File("cut.jpg"), std::ios::binary) << jpeg.substr(0, jpeg.size() - 2);
    EXPECT_EQ(Image_CheckPictureFile(folder.File("cut.jpg"), 37, 23),
              "the JPEG data ends before its end marker");

    const std::string bmp = SavedPicture(folder, ".bmp");
    // For BMP the reason gives the actual and the expected length in bytes.
    std::ofstream(folder.File("cut.bmp"), std::ios::binary) << bmp.substr(0, bmp.size() - 4);
    EXPECT_EQ(Image_CheckPictureFile(folder.File("cut.bmp"), 37, 23),
              "the BMP file is " + std::to_string(bmp.size() - 4) + " bytes long instead of " +
                  std::to_string(bmp.size()));
}

} // namespace
} // namespace velmor
