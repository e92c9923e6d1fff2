// Damaged model files end in a one-line error or a picture, never in a
// crash: some make OCCT's translators fault, which the tool turns into errors.
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The text with `count` bytes replaced by STEP-like characters, the same
/// for the same seed.
std::string Damaged(std::string text, unsigned seed, int count) {
    static const std::string alphabet = "0123456789#=(),;.-ABCXYZ \n";
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> where(0, text.size() - 1);
    std::uniform_int_distribution<std::size_t> what(0, alphabet.size() - 1);
    for (int i = 0; i < count; ++i) {
        text[where(random)] = alphabet[what(random)];
    }
    return text;
}

TEST(CorruptedInput, DamagedStepFilesNeverCrashTheTool) {
    const std::string sample = ReadBytes(VELMOR_RENDER_SAMPLE);
    ASSERT_FALSE(sample.empty());
    ScratchFolder folder;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        folder.Write("damaged.step", Damaged(sample, seed, 40));
        const ToolResult result = RunTool(folder.Path(),
                                          {"damaged.step", "-o", "damaged.png", "-W", "8", "-H",
                                           "8", "--plugin", FAKE_IMAGE_PLUGIN},
                                          WithoutLeakChecks());
        if (result.exitStatus == 0) {
            EXPECT_EQ(result.out, "[1/1] damaged.step -> damaged.png\n");
            EXPECT_TRUE(fs::exists(folder.Path() / "damaged.png"));
        } else {
            EXPECT_EQ(result.exitStatus, 1);
            EXPECT_EQ(result.err.rfind("velmor-render: error: cannot read \"damaged.step\": ", 0),
                      0u)
                << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        }
        fs::remove(folder.Path() / "damaged.png");
    }
}

TEST(CorruptedInput, TruncatedFilesNeverCrashTheTool) {
    const std::string sample = ReadBytes(VELMOR_RENDER_SAMPLE);
    ScratchFolder folder;
    for (const std::size_t percent : {1u, 25u, 50u, 75u, 99u}) {
        SCOPED_TRACE(std::to_string(percent) + "%");
        folder.Write("cut.step", sample.substr(0, sample.size() * percent / 100));
        const ToolResult result =
            RunTool(folder.Path(), {"cut.step", "-o", "cut.png", "-W", "8", "-H", "8", "--plugin",
                                    FAKE_IMAGE_PLUGIN});
        EXPECT_TRUE(result.exitStatus == 0 || result.exitStatus == 1) << result.exitStatus;
        EXPECT_EQ(result.exitStatus == 0, fs::exists(folder.Path() / "cut.png")) << result.err;
        fs::remove(folder.Path() / "cut.png");
    }
}

} // namespace
