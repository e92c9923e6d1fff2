// Progress on a terminal is one status line, rewritten as models finish;
// errors still get lines of their own, and -q silences the status.
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {

// The command-line arguments of one run on a terminal, with what it should print last on stdout
// and everything it should print on stderr.
struct TerminalRow {
    const char* name;
    std::vector<std::string> args;
    /// What the terminal shows last (after the last carriage return).
    std::string lastStatus;
    std::string err;
};

void PrintTo(const TerminalRow& row, std::ostream* os) {
    *os << row.name;
}

class TerminalProgressTest : public testing::TestWithParam<TerminalRow> {};

TEST_P(TerminalProgressTest, OneStatusLine) {
    const TerminalRow& row = GetParam();
    ScratchFolder folder;
    for (const char* name : {"a.step", "b.step", "c.step"}) {
        // Three copies of one sample model. "broken.step" is plain text, so it fails only in runs
        // that list it.
        fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / name);
    }
    folder.Write("broken.step", "not a model\n");
    std::vector<std::string> args = row.args;
    // Tiny pictures and the plug-in named by FAKE_IMAGE_PLUGIN are appended to every row's
    // arguments.
    args.insert(args.end(), {"-W", "8", "-H", "8", "--plugin", FAKE_IMAGE_PLUGIN});
    const ToolResult result = RunToolOnTerminal(folder.Path(), args);

    EXPECT_EQ(result.err, row.err);
    // "[n/total]" lines are the per-model format printed off a terminal, as real_plugin_test
    // expects; on a terminal they must not appear.
    EXPECT_EQ(result.out.find("[1/"), std::string::npos) << "a progress line per model";
    // An empty status is the -q row, where stdout stays empty; stderr is still compared above.
    if (row.lastStatus.empty()) {
        EXPECT_EQ(result.out, "");
        return;
    }
    // The terminal ends the last status with "\r\n".
    ASSERT_GE(result.out.size(), 2u);
    EXPECT_EQ(result.out.substr(result.out.size() - 2), "\r\n");
    const std::string shown = result.out.substr(0, result.out.size() - 2);
    // With no carriage return, rfind gives npos, and npos + 1 wraps to 0, so the whole text counts
    // as the last status.
    const std::string last = shown.substr(shown.rfind('\r') + 1);
    // Only the prefix is compared, because a rate with varying digits follows it.
    EXPECT_EQ(last.substr(0, row.lastStatus.size()), row.lastStatus) << last;
    EXPECT_NE(last.find(" models/s"), std::string::npos) << last;
    EXPECT_EQ(last.substr(last.size() - 3), "\033[K") << "the rest of the line is cleared";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TerminalProgressTest,
    testing::Values(
        TerminalRow{"EveryModelRendered", {"a.step", "b.step", "c.step"}, "3/3 done", ""},
        TerminalRow{"OneFailed",
                    {"a.step", "broken.step", "c.step"},
                    "3/3 done, 1 failed",
                    "velmor-render: error: cannot read \"broken.step\": malformed STEP "
                    "file\n"},
        TerminalRow{"Quiet", {"a.step", "b.step", "-q"}, "", ""}),
    [](const testing::TestParamInfo<TerminalRow>& info) { return std::string(info.param.name); });

} // namespace
