// Stop signals sent at known points of a run (the stand-in plug-in says
// when it is rendering or saving): the tool ends with 128 + the signal, its
// workers are gone, an existing picture is never replaced by half of one,
// and no temporary file is left behind.
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

enum class Point { Rendering, Saving };

struct SignalRow {
    const char* name;
    int sig;
    Point point;
    /// Another input waits behind the stopped one (one worker).
    bool batch = false;
    /// Sent to the process group, as a terminal does, not to the tool alone.
    bool toGroup = false;
};

void PrintTo(const SignalRow& row, std::ostream* os) {
    *os << row.name;
}

class StopSignalTest : public testing::TestWithParam<SignalRow> {};

TEST_P(StopSignalTest, EndsCleanly) {
    const SignalRow& row = GetParam();
    ScratchFolder folder;
    const std::string model = row.point == Point::Rendering ? "hang" : "slowsave";
    fs::copy_file(OCCT_SAMPLE_DATA "/occ/wedge_ok.brep", folder.Path() / (model + ".brep"));
    // No larger than the stopped model, so that it is handed out after it.
    fs::copy_file(OCCT_SAMPLE_DATA "/occ/wedge_ok.brep", folder.Path() / "later.brep");
    const fs::path picture = folder.Path() / (model + ".png");
    ASSERT_TRUE(WriteOldPicture(picture));
    const std::string oldPicture = ReadBytes(picture);

    std::vector<std::string> args = {
        model + ".brep", "-W", "8", "-H", "8", "-b", "#00ff00", "--plugin", FAKE_IMAGE_PLUGIN};
    if (row.batch) {
        args.insert(args.end(), {"later.brep", "--jobs", "1"});
    }
    ToolProcess tool(folder.Path(), args, {}, row.toGroup);
    const fs::path marker =
        folder.Path() / (row.point == Point::Rendering ? "hang.started" : "slowsave.saving");
    ASSERT_TRUE(WaitForFile(marker)) << "the run never reached the point";
    const pid_t worker = PidInFile(marker);
    ASSERT_EQ(::kill(row.toGroup ? -tool.Pid() : tool.Pid(), row.sig), 0);
    const ToolResult result = tool.Wait();

    EXPECT_EQ(result.exitStatus, 128 + row.sig) << result.err;
    EXPECT_NE(result.err.find("velmor-render: stopped by "), std::string::npos) << result.err;
    EXPECT_FALSE(ProcessIsAlive(worker)) << "worker " << worker << " outlived the run";
    if (row.point == Point::Rendering) {
        EXPECT_EQ(ReadBytes(picture), oldPicture) << "the old picture was replaced";
    } else {
        // A save under way is completed: the whole new picture.
        const Picture saved = LoadPicture(picture.string());
        ASSERT_TRUE(saved.loaded);
        EXPECT_EQ(saved.width, 8u);
        EXPECT_EQ(saved.At(7, 7).g, 255);
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "later.png")) << "the run went on after the signal";
    std::vector<std::string> expected = {"later.brep", model + ".brep", model + ".png",
                                         marker.filename().string()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected) << "something was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Points, StopSignalTest,
    testing::Values(SignalRow{"InterruptWhileRendering", SIGINT, Point::Rendering},
                    SignalRow{"TerminateWhileRendering", SIGTERM, Point::Rendering},
                    SignalRow{"HangUpWhileRendering", SIGHUP, Point::Rendering},
                    SignalRow{"QuitWhileRendering", SIGQUIT, Point::Rendering},
                    SignalRow{"InterruptWhileSaving", SIGINT, Point::Saving},
                    SignalRow{"TerminateWhileSaving", SIGTERM, Point::Saving},
                    SignalRow{"HangUpWhileSaving", SIGHUP, Point::Saving},
                    SignalRow{"InterruptEndsTheBatch", SIGINT, Point::Rendering, true},
                    SignalRow{"TerminateWhileSavingEndsTheBatch", SIGTERM, Point::Saving, true},
                    SignalRow{"InterruptFromTheTerminal", SIGINT, Point::Rendering, true, true},
                    SignalRow{"InterruptFromTheTerminalWhileSaving", SIGINT, Point::Saving, false,
                              true}),
    [](const testing::TestParamInfo<SignalRow>& info) { return std::string(info.param.name); });

} // namespace
