// A picture saved onto a full disk (a small tmpfs mounted by the test): the
// run fails with the system's reason, the picture made earlier stays as it
// was and no temporary file is left.
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

/// A tmpfs of a few pages mounted at a folder while it lives.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& at) : myPath(at) {
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
            myProblem = std::string("cannot mount a small tmpfs here (it needs root): ") +
                        std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (myProblem.empty()) {
            ::umount2(myPath.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::string& Problem() const { return myProblem; }

    /// Writes a file until the disk is full.
    void Fill() const {
        {
            std::ofstream filler(myPath / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
                filler.flush();
            }
        }
    }

    /// Fills the disk, then frees bytes of it again.
    void FillAllBut(std::uintmax_t bytes) const {
        Fill();
        const fs::path filler = myPath / "filler";
        fs::resize_file(filler, fs::file_size(filler) - bytes);
    }

private:
    fs::path myPath;
    std::string myProblem;
};

TEST(FullDisk, OldPictureStaysAndTheReasonIsSaid) {
    ScratchFolder folder;
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "a.step");
    const SmallDisk disk(folder.Path() / "disk");
    if (!disk.Problem().empty()) {
        GTEST_SKIP() << disk.Problem();
    }
    // One picture made earlier per format; its bytes only need to stay.
    const char* const formats[] = {"png", "jpg", "bmp"};
    for (const char* format : formats) {
        ASSERT_TRUE(WriteOldPicture(folder.Path() / "disk" / (std::string("pic.") + format)));
    }
    disk.Fill();

    for (const char* format : formats) {
        SCOPED_TRACE(format);
        const std::string output = std::string("disk/pic.") + format;
        const std::string oldPicture = ReadBytes(folder.Path() / output);
        // FreeImage's JPEG encoder drops its state when a write fails: not
        // what this test is about.
        const ToolResult result = RunTool(
            folder.Path(), {"a.step", "-o", output, "-W", "256", "-H", "256"}, WithoutLeakChecks());
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "velmor-render: error: cannot write \"" + output +
                                  "\": No space left on device\n");
        EXPECT_EQ(ReadBytes(folder.Path() / output), oldPicture) << "the old picture was touched";
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path() / "disk")) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
    }
}

// With several formats from one rendering, each picture is tried and each
// result reported: the small PNG and JPEG fit where the large BMP does not.
TEST(FullDisk, EveryFormatIsTriedAndEachResultSaid) {
    ScratchFolder folder;
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "a.step");
    const SmallDisk disk(folder.Path() / "disk");
    if (!disk.Problem().empty()) {
        GTEST_SKIP() << disk.Problem();
    }
    // 256 x 256: about 200 KB as BMP, a few tens of KB as PNG or JPEG.
    disk.FillAllBut(96 * 1024);
    const ToolResult result = RunTool(folder.Path(),
                                      {"a.step", "-d", "disk", "-f", "png,bmp,jpg", "-W", "256",
                                       "-H", "256", "--report", "report.json"},
                                      WithoutLeakChecks());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "[1/1] a.step -> disk/a.png, disk/a.jpg\n");
    EXPECT_EQ(result.err,
              "velmor-render: error: cannot write \"disk/a.bmp\": No space left on device\n");
    EXPECT_EQ(LoadPicture((folder.Path() / "disk" / "a.png").string()).width, 256u);
    EXPECT_EQ(LoadPicture((folder.Path() / "disk" / "a.jpg").string()).width, 256u);
    EXPECT_FALSE(fs::exists(folder.Path() / "disk" / "a.bmp"));
    const std::string report = ReadBytes(folder.Path() / "report.json");
    EXPECT_NE(report.find("\"pictures\":[\"disk/a.png\",\"disk/a.jpg\"],\"status\":\"failed\""),
              std::string::npos)
        << report;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path() / "disk")) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
    }
}

} // namespace
