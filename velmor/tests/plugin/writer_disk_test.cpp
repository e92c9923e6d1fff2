// Saves on a full disk: the old picture stays and the reason is the
// system's; several formats of one picture are each tried, and each failure
// says why.
#include "ImageTestSupport.hxx"
#include "WriterTestSupport.hxx"

#include <Image_Writer.hxx>

#include <velmor/Base_FileName.hxx>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::ErrorLog;
using testing::FileBytes;
using testing::Hold;
using testing::TestFolder;

/// A picture of noise: it does not compress, so its files are large.
ModelData_PixMap Noise(std::uint32_t width, std::uint32_t height) {
    ModelData_PixMap picture(ModelData_PF_RGB, width, height);
    std::uint32_t state = 12345;
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = picture.ChangeRow(y);
        for (std::uint32_t x = 0; x < width * 3; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = static_cast<unsigned char>(state >> 24);
        }
    }
    return picture;
}

// --------------------------------------------------------------------------
// A full disk

/// A small tmpfs mounted over a folder for the test's lifetime; IsMounted()
/// is false where the test may not mount one (not the superuser).
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& folder, std::size_t bytes) : myFolder(folder) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        myIsMounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        myError = myIsMounted ? 0 : errno;
    }
    ~SmallDisk() {
        if (myIsMounted) {
            ::umount2(myFolder.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return myIsMounted; }
    std::string Error() const { return std::strerror(myError); }

    /// Fills the disk until only about `left` bytes are free.
    void FillUpTo(std::size_t left) const {
        struct statvfs info {};
        ASSERT_EQ(::statvfs(myFolder.c_str(), &info), 0);
        const std::size_t free = info.f_bavail * info.f_frsize;
        ASSERT_GT(free, left);
        std::ofstream(myFolder / "filler", std::ios::binary) << std::string(free - left, 'f');
    }

private:
    fs::path myFolder;
    bool myIsMounted = false;
    int myError = 0;
};

struct FullDiskRow {
    const char* name;
    const char* extension;
};

class FullDisk : public ::testing::TestWithParam<FullDiskRow> {};

TEST_P(FullDisk, KeepsTheOldPictureAndSaysSo) {
    TestFolder folder;
    const fs::path mount = folder.Path() / "disk";
    fs::create_directory(mount);
    const SmallDisk disk(mount, 2 * 1024 * 1024);
    if (!disk.IsMounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs for a full disk (" << disk.Error()
                     << "); the superuser can";
    }
    const fs::path name = mount / (std::string("picture") + GetParam().extension);
    Image_Writer first;
    Hold(first, testing::Pattern(ModelData_PF_RGB, 16, 16));
    ASSERT_TRUE(first.WriteFile(Base_FileName::FromPath(name)));
    const std::string old = FileBytes(name.string());
    disk.FillUpTo(64 * 1024);

    // About 770 KB of noise in any of the three formats.
    Image_Writer writer;
    Hold(writer, Noise(512, 512));
    ErrorLog log;
    EXPECT_FALSE(writer.WriteFile(Base_FileName::FromPath(name)));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"cannot write \"" + name.string() +
                                                    "\": No space left on device"});
    EXPECT_EQ(FileBytes(name.string()), old);
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(mount)) {
        entries.insert(entry.path().filename().string());
    }
    EXPECT_EQ(entries, (std::set<std::string>{"filler", name.filename().string()}));
}

INSTANTIATE_TEST_SUITE_P(Rows, FullDisk,
                         ::testing::Values(FullDiskRow{"Png", ".png"}, FullDiskRow{"Jpg", ".jpg"},
                                           FullDiskRow{"Bmp", ".bmp"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------------------
// Several formats from one picture

/// A horizontal grey ramp: a few kilobytes as PNG or JPEG, the full 768 KB
/// of its pixels as BMP.
ModelData_PixMap Ramp(std::uint32_t width, std::uint32_t height) {
    ModelData_PixMap picture(ModelData_PF_RGB, width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = picture.ChangeRow(y);
        for (std::uint32_t x = 0; x < width * 3; ++x) {
            row[x] = static_cast<unsigned char>((x / 3) * 255 / width);
        }
    }
    return picture;
}

struct SaveStep {
    /// The name to save under, relative to the folder.
    const char* name;
    /// Why the save fails, or "" when it succeeds.
    const char* reason;
};

struct SeveralFormatsRow {
    const char* name;
    /// Saves go to a small disk with about 200 KB free.
    bool onAFullDisk;
    std::vector<SaveStep> steps;
};

class SeveralFormats : public ::testing::TestWithParam<SeveralFormatsRow> {};

TEST_P(SeveralFormats, EachSaveIsTriedAndEachFailureSaysWhy) {
    const SeveralFormatsRow& row = GetParam();
    TestFolder folder;
    fs::path where = folder.Path();
    std::optional<SmallDisk> disk;
    if (row.onAFullDisk) {
        where = folder.Path() / "disk";
        fs::create_directory(where);
        disk.emplace(where, 2 * 1024 * 1024);
        if (!disk->IsMounted()) {
            GTEST_SKIP() << "cannot mount a small tmpfs for a full disk (" << disk->Error()
                         << "); the superuser can";
        }
        disk->FillUpTo(200 * 1024);
    }
    Image_Writer writer;
    Hold(writer, Ramp(512, 512));
    const ModelData_PixMap picture = testing::PrivateOf(writer).pixMap;
    for (const SaveStep& step : row.steps) {
        SCOPED_TRACE(step.name);
        const fs::path name = where / step.name;
        ErrorLog log;
        const bool saved = writer.WriteFile(Base_FileName::FromPath(name));
        EXPECT_EQ(saved, *step.reason == '\0');
        if (saved) {
            EXPECT_TRUE(log.Texts().empty());
            Image_AlienPixMap decoded;
            ASSERT_TRUE(testing::Decode(name.native(), decoded));
            EXPECT_EQ(decoded.SizeX(), 512u);
        } else {
            EXPECT_EQ(log.Texts(), std::vector<std::string>{"cannot write \"" + name.string() +
                                                            "\": " + step.reason});
            EXPECT_FALSE(fs::exists(name));
        }
        // A failed save leaves the picture for the next one.
        EXPECT_TRUE(testing::PrivateOf(writer).pixMap.IsSame(picture));
    }
    // Nothing but the pictures saved (and the filler): no temporary file.
    for (const auto& entry : fs::recursive_directory_iterator(where)) {
        EXPECT_EQ(entry.path().filename().native().rfind(".img-", 0), std::string::npos)
            << entry.path();
    }
}

const SeveralFormatsRow theSeveralFormatsRows[] = {
    {"FullDiskFailsOnlyTheFormatThatDoesNotFit",
     true,
     {{"ramp.png", ""}, {"ramp.bmp", "No space left on device"}, {"ramp.jpg", ""}}},
    {"FullDiskFailsTheFirstAndSavesTheRest",
     true,
     {{"ramp.bmp", "No space left on device"}, {"ramp.png", ""}, {"ramp.jpeg", ""}}},
    {"RefusedNameBetweenTwoSaves",
     false,
     {{"ramp.png", ""},
      {"ramp.xyz", "\".xyz\" is not a picture format the writer saves (.bmp, .jpeg, .jpg, .png)"},
      {"ramp.bmp", ""}}},
    {"MissingFolderThenSaves",
     false,
     {{"missing/ramp.png", "No such file or directory"}, {"ramp.jpg", ""}, {"ramp.png", ""}}},
};

INSTANTIATE_TEST_SUITE_P(Rows, SeveralFormats, ::testing::ValuesIn(theSeveralFormatsRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor
