// Damaged model files end in a one-line error or a picture, never in a
// crash: some make OCCT's translators fault, which the tool turns into errors.
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>

namespace fs = std::filesystem;

namespace {

std::string ReadSample() {
    std::ifstream file(VELMOR_RENDER_SAMPLE, std::ios::binary);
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

/// A damaged copy of the sample: 40 bytes replaced (seed), or cut short.
struct DamageRow {
    const char* name;
    unsigned seed = 0;
    std::size_t keptPercent = 100;
};

void PrintTo(const DamageRow& row, std::ostream* os) {
    *os << row.name;
}

class CorruptedInputTest : public testing::TestWithParam<DamageRow> {};

TEST_P(CorruptedInputTest, NeverCrashesTheTool) {
    const DamageRow& row = GetParam();
    const std::string sample = ReadSample();
    ASSERT_FALSE(sample.empty());
    ScratchFolder folder;
    folder.Write("damaged.step", row.seed != 0
                                     ? Damaged(sample, row.seed, 40)
                                     : sample.substr(0, sample.size() * row.keptPercent / 100));
    // OCCT leaks what it built of a file with damaged entities; a cut file
    // leaks nothing.
    const ToolResult result = RunTool(
        folder.Path(),
        {"damaged.step", "-o", "damaged.png", "-W", "8", "-H", "8", "--plugin", FAKE_IMAGE_PLUGIN},
        row.seed != 0 ? WithoutLeakChecks() : std::vector<std::string>{});
    if (row.seed == 0) {
        // Cut short: read or refused, with the picture exactly when read.
        EXPECT_TRUE(result.exitStatus == 0 || result.exitStatus == 1) << result.exitStatus;
        EXPECT_EQ(result.exitStatus == 0, fs::exists(folder.Path() / "damaged.png")) << result.err;
        return;
    }
    if (result.exitStatus == 0) {
        EXPECT_EQ(result.out, "[1/1] damaged.step -> damaged.png\n");
        EXPECT_TRUE(fs::exists(folder.Path() / "damaged.png"));
    } else {
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err.rfind("velmor-render: error: cannot read \"damaged.step\": ", 0), 0u)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_FALSE(fs::exists(folder.Path() / "damaged.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, CorruptedInputTest,
    testing::Values(DamageRow{"BytesReplacedSeed1", 1}, DamageRow{"BytesReplacedSeed2", 2},
                    DamageRow{"BytesReplacedSeed3", 3}, DamageRow{"BytesReplacedSeed4", 4},
                    DamageRow{"BytesReplacedSeed5", 5}, DamageRow{"BytesReplacedSeed6", 6},
                    DamageRow{"BytesReplacedSeed7", 7}, DamageRow{"BytesReplacedSeed8", 8},
                    DamageRow{"BytesReplacedSeed9", 9}, DamageRow{"BytesReplacedSeed10", 10},
                    DamageRow{"BytesReplacedSeed11", 11}, DamageRow{"BytesReplacedSeed12", 12},
                    DamageRow{"CutAtOnePercent", 0, 1}, DamageRow{"CutAtAQuarter", 0, 25},
                    DamageRow{"CutInHalf", 0, 50}, DamageRow{"CutAtThreeQuarters", 0, 75},
                    DamageRow{"CutAt99Percent", 0, 99}),
    [](const testing::TestParamInfo<DamageRow>& info) { return std::string(info.param.name); });

} // namespace
