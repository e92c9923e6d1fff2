// A bad model costs only itself: the worker that reads a model nested too
// deeply, or hangs past the time limit, is gone afterwards and the other
// models of the batch are rendered.
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

/// A STEP file whose one entity holds a list nested depth levels deep.
std::string DeeplyNestedStep(std::size_t depth) {
    std::string text =
        "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
        "FILE_NAME('deep','',(''),(''),'','','');\n"
        "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n#1=CARTESIAN_POINT('',";
    text.append(depth, '(');
    text += "0.";
    text.append(depth, ')');
    text += ");\nENDSEC;\nEND-ISO-10303-21;\n";
    return text;
}

TEST(Isolation, DeeplyNestedStepCostsOnlyItself) {
    ScratchFolder folder;
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "a.step");
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "b.step");
    folder.Write("deep.step", DeeplyNestedStep(100000));
    const ToolResult result = RunTool(
        folder.Path(),
        {"a.step", "deep.step", "b.step", "-W", "8", "-H", "8", "--plugin", FAKE_IMAGE_PLUGIN},
        WithoutLeakChecks());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "[1/3] a.step -> a.png\n[3/3] b.step -> b.png\n");
    // Refused by the reader or fatal to its worker: one line either way.
    const std::string error = "velmor-render: error: ";
    EXPECT_EQ(result.err.rfind(error, 0), 0u) << result.err;
    EXPECT_NE(result.err.find("\"deep.step\": "), std::string::npos) << result.err;
    EXPECT_TRUE(fs::exists(folder.Path() / "a.png"));
    EXPECT_TRUE(fs::exists(folder.Path() / "b.png"));
    EXPECT_FALSE(fs::exists(folder.Path() / "deep.png"));
}

TEST(Isolation, WorkerPastTheTimeLimitIsEnded) {
    ScratchFolder folder;
    fs::copy_file(OCCT_SAMPLE_DATA "/occ/wedge_ok.brep", folder.Path() / "hang.brep");
    const ToolResult result =
        RunTool(folder.Path(), {"hang.brep", "--timeout", "0.5", "--plugin", FAKE_IMAGE_PLUGIN});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "velmor-render: error: cannot render \"hang.brep\": not done within the "
                          "time limit of 0.5 s (--timeout)\n");
    const pid_t worker = PidInFile(folder.Path() / "hang.started");
    ASSERT_GT(worker, 0);
    EXPECT_FALSE(ProcessIsAlive(worker));
}

} // namespace
