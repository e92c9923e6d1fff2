// --skip-up-to-date: a rerun renders exactly the inputs whose pictures are
// missing or older than they are, as make would, and leaves the others be.
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace fs = std::filesystem;

namespace {

/// A picture's state before the rerun, against its input's time.
enum class Before { Newer, SameTime, Older, Missing, Folder };

// The states of a.step's pictures before a --skip-up-to-date run, and what that run must do.
struct ResumeRow {
    const char* name;
    /// One state per format of the run (png, then bmp).
    std::vector<Before> pictures;
    /// The input is rendered again (else skipped).
    bool rendered;
    // Defaults to success; only the row with a folder in a picture's place expects status 1.
    int exitStatus = 0;
};

void PrintTo(const ResumeRow& row, std::ostream* os) {
    *os << row.name;
}

class SkipUpToDateTest : public testing::TestWithParam<ResumeRow> {};

TEST_P(SkipUpToDateTest, RendersOnlyWhatIsOutOfDate) {
    const ResumeRow& row = GetParam();
    ScratchFolder folder;
    const fs::path input = folder.Path() / "a.step";
    fs::copy_file(VELMOR_RENDER_SAMPLE, input);
    // The input's time is read after the copy; each picture's time is set relative to it.
    const fs::file_time_type inputTime = fs::last_write_time(input);
    const std::vector<std::string> formats = {"png", "bmp"};
    std::string formatList;
    std::vector<std::string> oldBytes;
    for (std::size_t i = 0; i < row.pictures.size(); ++i) {
        // This builds "png" for one state or "png,bmp" for two, so the number of states picks the
        // formats.
        formatList += (i == 0 ? "" : ",") + formats[i];
        const fs::path picture = folder.Path() / ("a." + formats[i]);
        switch (row.pictures[i]) {
        case Before::Missing:
            break;
        case Before::Folder:
            fs::create_directories(picture);
            break;
        default:
            // An existing picture whose bytes are saved below, so that a rewrite can be detected.
            ASSERT_TRUE(WriteOldPicture(picture));
            // Newer is +5 s, Older is -5 s and SameTime is 0 s. The SameTime row expects a skip,
            // so a tie counts as up to date.
            const auto offset = row.pictures[i] == Before::Newer   ? std::chrono::seconds(5)
                                : row.pictures[i] == Before::Older ? -std::chrono::seconds(5)
                                                                   : std::chrono::seconds(0);
            fs::last_write_time(picture, inputTime + offset);
        }
        // Bytes are stored for every state so that indices line up with formats; they are compared
        // only when the input is skipped.
        oldBytes.push_back(ReadBytes(picture));
    }

    const ToolResult result = RunTool(
        folder.Path(), {"a.step", "-f", formatList, "-W", "8", "-H", "8", "--skip-up-to-date",
                        "--report", "report.json", "--plugin", FAKE_IMAGE_PLUGIN});
    EXPECT_EQ(result.exitStatus, row.exitStatus) << result.err;
    // With a single input, the report file holds one JSON object.
    const nlohmann::json line = nlohmann::json::parse(ReadBytes(folder.Path() / "report.json"));
    // A failed run reports "failed" whatever the pictures' states were.
    if (row.exitStatus == 0) {
        EXPECT_EQ(line["status"], row.rendered ? "rendered" : "skipped");
    } else {
        EXPECT_EQ(line["status"], "failed");
    }
    for (std::size_t i = 0; i < row.pictures.size(); ++i) {
        SCOPED_TRACE(formats[i]);
        const fs::path picture = folder.Path() / ("a." + formats[i]);
        if (!row.rendered) {
            EXPECT_EQ(ReadBytes(picture), oldBytes[i]) << "a picture up to date was rewritten";
        } else if (row.pictures[i] != Before::Folder) {
            EXPECT_EQ(LoadPicture(picture.string()).width, 8u) << "the picture was not rendered";
        }
    }
}

// In OneFormatOlder, the newer bmp is also checked for width 8: when any format is out of date,
// every picture of that input is rendered again.
INSTANTIATE_TEST_SUITE_P(
    States, SkipUpToDateTest,
    testing::Values(ResumeRow{"PictureNewer", {Before::Newer}, false},
                    ResumeRow{"PictureAsOldAsItsInput", {Before::SameTime}, false},
                    ResumeRow{"PictureOlder", {Before::Older}, true},
                    ResumeRow{"PictureMissing", {Before::Missing}, true},
                    ResumeRow{"EveryFormatNewer", {Before::Newer, Before::Newer}, false},
                    ResumeRow{"OneFormatMissing", {Before::Newer, Before::Missing}, true},
                    ResumeRow{"OneFormatOlder", {Before::Older, Before::Newer}, true},
                    ResumeRow{"AFolderInThePicturesPlace", {Before::Folder}, true, 1}),
    [](const testing::TestParamInfo<ResumeRow>& info) { return std::string(info.param.name); });

TEST(SkipUpToDate, ARerunSkipsExactlyTheInputsDoneAndCountsThem) {
    ScratchFolder folder;
    for (const char* name : {"a.step", "b.step", "c.step"}) {
        fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / name);
    }
    const std::vector<std::string> args = {"a.step", "b.step",   "c.step",         "-W", "8", "-H",
                                           "8",      "--plugin", FAKE_IMAGE_PLUGIN};
    // The first run, without --skip-up-to-date, makes a.png, b.png and c.png.
    ASSERT_EQ(RunTool(folder.Path(), args).exitStatus, 0);
    // b changes after its picture was made; c's picture is lost.
    fs::last_write_time(folder.Path() / "b.step",
                        fs::last_write_time(folder.Path() / "b.png") + std::chrono::seconds(5));
    fs::remove(folder.Path() / "c.png");

    std::vector<std::string> again = args;
    again.push_back("--skip-up-to-date");
    const ToolResult result = RunTool(folder.Path(), again);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // A skipped input still takes its place in the count and is marked "(up to date)"; the others
    // print the usual line.
    EXPECT_EQ(result.out, "[1/3] a.step -> a.png (up to date)\n"
                          "[2/3] b.step -> b.png\n"
                          "[3/3] c.step -> c.png\n");
}

} // namespace
