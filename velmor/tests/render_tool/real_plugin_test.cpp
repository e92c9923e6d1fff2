// End to end with the real plug-in: models read by the importer, rendered
// offscreen and saved; the pictures are decoded and checked for their size,
// the background around the model and the model in the middle.
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct ModelRow {
    const char* name;
    std::string model;
    std::string output;
    std::size_t width;
    std::size_t height;
};

void PrintTo(const ModelRow& row, std::ostream* os) {
    *os << row.name;
}

class RealPluginTest : public testing::TestWithParam<ModelRow> {};

// Only r, g and b are compared, each within the tolerance; alpha is ignored.
bool IsBackground(const Picture::Rgb& pixel, const Picture::Rgb& background, int tolerance) {
    return std::abs(pixel.r - background.r) <= tolerance &&
           std::abs(pixel.g - background.g) <= tolerance &&
           std::abs(pixel.b - background.b) <= tolerance;
}

TEST_P(RealPluginTest, ModelIsDrawnOnTheBackground) {
    const ModelRow& row = GetParam();
    // The listed models come from sample data that may be absent, so the case is skipped rather
    // than failed.
    if (!fs::exists(row.model)) {
        GTEST_SKIP() << "model missing: " << row.model;
    }
    ScratchFolder folder;
    const ToolResult result =
        RunTool(folder.Path(), {row.model, "-o", row.output, "-W", std::to_string(row.width), "-H",
                                std::to_string(row.height), "-b", "#3366cc"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Not on a terminal, the run prints one "[1/1]" line naming the input and its picture.
    EXPECT_EQ(result.out, "[1/1] " + row.model + " -> " + row.output + "\n");
    EXPECT_EQ(result.err, "");

    const Picture picture = LoadPicture((folder.Path() / row.output).string());
    ASSERT_TRUE(picture.loaded);
    EXPECT_EQ(picture.width, row.width);
    EXPECT_EQ(picture.height, row.height);
    // Matches "-b #3366cc" passed above.
    const Picture::Rgb background{0x33, 0x66, 0xcc};
    // JPEG is lossy, so names containing ".jp" (.jpg, .jpeg) get a tolerance of 12; png and bmp
    // get 1.
    const int tolerance = row.output.find(".jp") != std::string::npos ? 12 : 1;
    // Opposite corners must show the background, so the fitted model leaves the edges free.
    EXPECT_TRUE(IsBackground(picture.At(0, 0), background, tolerance));
    EXPECT_TRUE(IsBackground(picture.At(row.width - 1, row.height - 1), background, tolerance));
    // Fitted to the view, the model covers a good part of the picture.
    std::size_t covered = 0;
    for (const Picture::Rgb& pixel : picture.pixels) {
        covered += IsBackground(pixel, background, tolerance) ? 0 : 1;
    }
    // More than a twentieth of the pixels must differ from the background: at 320x240 that means
    // over 3840 pixels.
    EXPECT_GT(covered, picture.pixels.size() / 20);
}

INSTANTIATE_TEST_SUITE_P(
    Models, RealPluginTest,
    testing::Values(
        ModelRow{"SampleAssemblyToPng", VELMOR_RENDER_SAMPLE, "sample.png", 320, 240},
        ModelRow{"StepPartToBmp", OCCT_SAMPLE_DATA "/step/screw.step", "screw.bmp", 200, 300},
        ModelRow{"StlToJpeg", OCCT_SAMPLE_DATA "/stl/shape.stl", "shape.jpg", 256, 256},
        ModelRow{"BRepToPng", OCCT_SAMPLE_DATA "/occ/bottle.brep", "bottle.png", 301, 61}),
    [](const testing::TestParamInfo<ModelRow>& info) { return std::string(info.param.name); });

TEST(RealPlugin, TransparentBackgroundKeepsItsAlphaInPng) {
    ScratchFolder folder;
    const ToolResult result =
        RunTool(folder.Path(), {"-o", "clear.png", "-W", "96", "-H", "64", "-b", "#3366cc00"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const Picture picture = LoadPicture((folder.Path() / "clear.png").string());
    ASSERT_TRUE(picture.loaded);
    // (0, 0) and (95, 63) are the opposite corners of the 96x64 picture.
    EXPECT_EQ(picture.At(0, 0).a, 0);
    EXPECT_EQ(picture.At(95, 63).a, 0);
    std::size_t opaque = 0;
    for (const Picture::Rgb& pixel : picture.pixels) {
        opaque += pixel.a == 255 ? 1 : 0;
    }
    EXPECT_GT(opaque, picture.pixels.size() / 20); // the sample model itself
}

TEST(RealPlugin, SeveralModelsInOneRun) {
    ScratchFolder folder;
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "one.step");
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "two.step");
    // Each progress line lists the pictures in the order the formats were given.
    const ToolResult result = RunTool(folder.Path(), {"one.step", "two.step", "-d", "out", "-f",
                                                      "jpeg,png", "-W", "64", "-H", "48"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "[1/2] one.step -> out/one.jpeg, out/one.png\n"
                          "[2/2] two.step -> out/two.jpeg, out/two.png\n");
    for (const char* name : {"out/one.jpeg", "out/one.png", "out/two.jpeg", "out/two.png"}) {
        const Picture picture = LoadPicture((folder.Path() / name).string());
        ASSERT_TRUE(picture.loaded) << name;
        EXPECT_EQ(picture.width, 64u);
        EXPECT_EQ(picture.height, 48u);
    }
}

TEST(RealPlugin, StopSignalDuringASaveLeavesNoTemporaryFile) {
    ScratchFolder folder;
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "a.step");
    // Large enough that encoding it takes a good part of a second.
    ToolProcess tool(folder.Path(), {"a.step", "-o", "big.png", "-W", "3000", "-H", "3000"});
    // The plug-in's temporary file is hidden; the tool's own output is not
    // what is looked for.
    const auto hidden = [&folder] {
        for (const std::string& name : folder.Names()) {
            if (name[0] == '.' && name != ".tool-out" && name != ".tool-err") {
                return true;
            }
        }
        return false;
    };
    bool seen = false;
    // The loop polls every millisecond, up to 60000 times, and stops once a hidden file appears or
    // the tool exits.
    for (int i = 0; i < 60000 && !seen && ProcessIsAlive(tool.Pid()); ++i) {
        seen = hidden();
        if (!seen) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // If no hidden file was ever seen, the save cannot be interrupted mid-way, so the test skips
    // instead of passing vacuously.
    if (!seen) {
        GTEST_SKIP() << "the save was over before it could be seen";
    }
    ASSERT_EQ(::kill(tool.Pid(), SIGTERM), 0);
    const ToolResult result = tool.Wait();
    // A stop by signal ends with 128 plus its number; for SIGTERM (15) that is 143.
    EXPECT_EQ(result.exitStatus, 128 + SIGTERM) << result.err;
    EXPECT_FALSE(hidden()) << "a temporary file was left behind";
    // The save under way was completed, not cut off.
    const Picture picture = LoadPicture((folder.Path() / "big.png").string());
    ASSERT_TRUE(picture.loaded);
    EXPECT_EQ(picture.width, 3000u);
}

} // namespace
