// --report: one JSON object per input, a line each, written as inputs
// finish; it parses, and matches the pictures on disk, also when a signal
// stops the run half way.
#include "ModelTree.hxx"
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

/// Every line of the report, parsed; a line that does not parse fails.
std::vector<Json> ReportLines(const fs::path& path) {
    // A run stopped half way must not leave a cut line. The file is empty or ends in a newline.
    const std::string text = ReadBytes(path);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last line is cut";
    std::vector<Json> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // A line that does not parse is recorded as a failure and skipped, so the lines that do
        // parse are still returned and checked.
        try {
            lines.push_back(Json::parse(line));
        } catch (const Json::exception& error) {
            ADD_FAILURE() << "not JSON: " << line << " (" << error.what() << ")";
        }
    }
    return lines;
}

/// The pictures the report lists, each once.
std::set<std::string> ReportedPictures(const std::vector<Json>& lines) {
    std::set<std::string> pictures;
    for (const Json& line : lines) {
        for (const Json& picture : line["pictures"]) {
            // insert(...).second is false for a picture already in the set, so the same picture
            // listed twice, even by two inputs, fails here.
            EXPECT_TRUE(pictures.insert(picture.get<std::string>()).second) << picture;
        }
    }
    return pictures;
}

TEST(JsonReport, OneLinePerInputThatMatchesThePictures) {
    ScratchFolder folder;
    // The tree's inputs, plus broken.step and warn.brep, give the two extra lines expected below.
    LayOutModelTree(folder);
    folder.Write("tree/broken.step", "not a model\n");
    fs::copy_file(OCCT_SAMPLE_DATA "/occ/wedge_ok.brep", folder.Path() / "tree" / "warn.brep");
    const ToolResult result =
        RunTool(folder.Path(), {"tree", "-d", "out", "-q", "-W", "8", "-H", "8", "--report",
                                "report.json", "--plugin", FAKE_IMAGE_PLUGIN});
    // Status 1 comes from the one failed input, broken.step. The other inputs render.
    EXPECT_EQ(result.exitStatus, 1);

    const std::vector<Json> lines = ReportLines(folder.Path() / "report.json");
    ASSERT_EQ(lines.size(), ModelTreeInputs().size() + 2);
    std::map<std::string, Json> byInput;
    for (const Json& line : lines) {
        // Every line carries all eight keys, even where the value is null or empty, such as reason
        // on a rendered input.
        for (const char* key : {"input", "pictures", "status", "reason", "seconds",
                                "peak_memory_bytes", "triangles", "warnings"}) {
            EXPECT_TRUE(line.contains(key)) << key << " missing in " << line.dump();
        }
        // Lines are keyed by the input's path relative to the run's folder, for example
        // "tree/broken.step".
        byInput.emplace(line["input"].get<std::string>(), line);
    }
    for (const std::string& input : ModelTreeInputs()) {
        ASSERT_TRUE(byInput.count(input)) << input;
        EXPECT_EQ(byInput[input]["status"], "rendered") << input;
        EXPECT_TRUE(byInput[input]["reason"].is_null());
        EXPECT_GT(byInput[input]["peak_memory_bytes"].get<double>(), 0);
        EXPECT_GE(byInput[input]["seconds"].get<double>(), 0);
    }
    const Json& broken = byInput["tree/broken.step"];
    EXPECT_EQ(broken["status"], "failed");
    EXPECT_EQ(broken["reason"], "cannot read \"tree/broken.step\": malformed STEP file");
    EXPECT_TRUE(broken["pictures"].empty());
    // warn.brep renders, but its line lists the notice it produced.
    EXPECT_EQ(byInput["tree/warn.brep"]["warnings"], Json::array({"PMI not exported: two tables"}));

    std::set<std::string> onDisk;
    // Files below out are prefixed with "out/", the form the report uses. The listed pictures must
    // then equal the files on disk, no more and no fewer.
    for (const std::string& file : FilesBelow(folder.Path() / "out")) {
        onDisk.insert("out/" + file);
    }
    EXPECT_EQ(ReportedPictures(lines), onDisk);
}

// With --jobs 1 the inputs run one at a time. Waiting for hang.started means a and b are done and
// hang.brep is in its worker when SIGINT arrives.
TEST(JsonReport, StaysWholeWhenAnInterruptStopsTheRun) {
    ScratchFolder folder;
    for (const char* name : {"a.step", "b.step"}) {
        fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / name);
    }
    // The smallest file: handed out last, after a and b are done.
    fs::copy_file(OCCT_SAMPLE_DATA "/occ/wedge_ok.brep", folder.Path() / "hang.brep");
    ToolProcess tool(folder.Path(),
                     {"a.step", "b.step", "hang.brep", "--jobs", "1", "-d", "out", "-q", "-W", "8",
                      "-H", "8", "--report", "report.json", "--plugin", FAKE_IMAGE_PLUGIN});
    ASSERT_TRUE(WaitForFile(folder.Path() / "hang.started"));
    ASSERT_EQ(::kill(tool.Pid(), SIGINT), 0);
    const ToolResult result = tool.Wait();
    // A run ended by a signal exits with 128 plus the signal number, 130 for SIGINT.
    EXPECT_EQ(result.exitStatus, 128 + SIGINT);

    const std::vector<Json> lines = ReportLines(folder.Path() / "report.json");
    // hang.brep, stopped mid-way, gets no line at all rather than a partial one.
    ASSERT_EQ(lines.size(), 2u);
    for (const Json& line : lines) {
        EXPECT_EQ(line["status"], "rendered");
    }
    std::set<std::string> onDisk;
    for (const std::string& file : FilesBelow(folder.Path() / "out")) {
        onDisk.insert("out/" + file);
    }
    EXPECT_EQ(ReportedPictures(lines), onDisk);
    // No picture of the interrupted input is left on disk either.
    EXPECT_EQ(onDisk, (std::set<std::string>{"out/a.png", "out/b.png"}));
}

} // namespace

// With the real plug-in: the triangles drawn are counted, and --pmi on a
// model with no saved view to show renders it with a notice that says so.
TEST(JsonReport, RealPictureCountsItsTrianglesAndNamesAMissingSavedView) {
    ScratchFolder folder;
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "plain.step");
    const ToolResult result =
        RunTool(folder.Path(), {"plain.step", "--pmi", "-o", "plain.png", "-W", "32", "-H", "32",
                                "--report", "r.json"});
    // stderr is shown on failure, since the reason for a non-zero status is printed there.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string notice = "no saved view with PMI in \"plain.step\": rendered without it";
    // The notice goes to stderr with the warning prefix and, word for word, into the line's
    // warnings array below.
    EXPECT_EQ(result.err, "velmor-render: warning: " + notice + "\n");
    const std::vector<Json> lines = ReportLines(folder.Path() / "r.json");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["status"], "rendered");
    // The triangle count is only checked to be above zero; the exact count depends on the model.
    EXPECT_GT(lines[0]["triangles"].get<double>(), 0);
    EXPECT_EQ(lines[0]["warnings"], Json::array({notice}));
}
