// Which picture files each input is rendered to: the pictures mirror the
// inputs' folders, names never collide, and shards of a run name their
// pictures as the whole run would.
#include "OutputPlan.hxx"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

using namespace velmor::render;

namespace {

using Outputs = std::vector<std::string>;

// One request and the plan it must produce; the jobs are listed in plan order, so an input dropped
// from the plan is also missing here.
struct PlanRow {
    const char* name;
    std::vector<std::string> inputs;
    std::vector<std::string> folders;
    std::string outputDirectory;
    std::vector<std::string> formats;
    /// Each input kept, with its pictures.
    std::vector<RenderJob> jobs;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const PlanRow& row, std::ostream* os) {
    *os << row.name;
}

class OutputPlanTest : public testing::TestWithParam<PlanRow> {};

TEST_P(OutputPlanTest, NamesEveryPictureOnce) {
    const PlanRow& row = GetParam();
    OutputRequest request;
    request.inputs = row.inputs;
    request.folders = row.folders;
    request.outputDirectory = row.outputDirectory;
    request.formats = row.formats;
    const OutputPlan plan = OutputPlan::Make(request);
    // The error text is streamed only after the check fails, so it is read only when the optional
    // holds a value.
    ASSERT_FALSE(plan.Error()) << *plan.Error();
    // Size can be smaller than the number of inputs: in SameFileNamedTwice, "./a.step" is the same
    // file as "a.step", so three inputs give two jobs.
    ASSERT_EQ(plan.Size(), row.jobs.size());
    for (std::size_t i = 0; i < plan.Size(); ++i) {
        // Jobs are compared by index, so the plan must keep the inputs' order, with repeats
        // removed.
        const RenderJob job = plan.Job(i);
        EXPECT_EQ(job.input, row.jobs[i].input);
        EXPECT_EQ(job.outputs, row.jobs[i].outputs) << job.input;
    }
}

// The expected names show the rules. Pictures mirror the inputs' folders below their common root:
// "a/left.glb", "b/left.glb" and "c/d/left.glb" become "out/a/left.png" and so on, and
// "/abs/m/sub/b.step" becomes "out/sub/b.png". Formats ".jpg", "png", "jpg" reduce to jpg then
// png. When two inputs share a stem in one output folder, both keep their extension, as with
// "CrankArm.brep.png". "x.brep.stl" keeps its extension too, because its stem alone would take
// "x.brep.png". A folder given on the command line is the root, and "v2/" counts the same as "v2".
INSTANTIATE_TEST_SUITE_P(
    Requests, OutputPlanTest,
    testing::Values(
        PlanRow{"LooseFileInAFolder",
                {"models/gear.step"},
                {},
                "",
                {"png"},
                {{"models/gear.step", {"gear.png"}}}},
        PlanRow{"FormatsGivenOnceEachWithOrWithoutADot",
                {"models/gear.step", "tray.STL", "noext"},
                {},
                "pics",
                {".jpg", "png", "jpg"},
                {{"models/gear.step", {"pics/models/gear.jpg", "pics/models/gear.png"}},
                 {"tray.STL", {"pics/tray.jpg", "pics/tray.png"}},
                 {"noext", {"pics/noext.jpg", "pics/noext.png"}}}},
        PlanRow{"RepeatedNamesInSeveralFolders",
                {"a/left.glb", "b/left.glb", "c/d/left.glb"},
                {},
                "out",
                {"png"},
                {{"a/left.glb", {"out/a/left.png"}},
                 {"b/left.glb", {"out/b/left.png"}},
                 {"c/d/left.glb", {"out/c/d/left.png"}}}},
        PlanRow{"SharedStemKeepsItsExtension",
                {"parts/CrankArm.brep", "parts/CrankArm.rle", "parts/Other.step"},
                {},
                "",
                {"png", "jpg"},
                {{"parts/CrankArm.brep", {"CrankArm.brep.png", "CrankArm.brep.jpg"}},
                 {"parts/CrankArm.rle", {"CrankArm.rle.png", "CrankArm.rle.jpg"}},
                 {"parts/Other.step", {"Other.png", "Other.jpg"}}}},
        PlanRow{"NameThatAKeptExtensionWouldTake",
                {"x.brep", "x.rle", "x.brep.stl"},
                {},
                "",
                {"png"},
                {{"x.brep", {"x.brep.png"}},
                 {"x.rle", {"x.rle.png"}},
                 {"x.brep.stl", {"x.brep.stl.png"}}}},
        PlanRow{"ExtensionsThatDifferInCase",
                {"p.STEP", "p.step"},
                {},
                "",
                {"png"},
                {{"p.STEP", {"p.STEP.png"}}, {"p.step", {"p.step.png"}}}},
        PlanRow{"FolderGivenIsTheRoot",
                {"vault/a/p.step", "vault/q.step"},
                {"vault"},
                "thumbs",
                {"png"},
                {{"vault/a/p.step", {"thumbs/a/p.png"}}, {"vault/q.step", {"thumbs/q.png"}}}},
        PlanRow{"TwoFoldersGiven",
                {"v1/p.step", "v2/p.step"},
                {"v1", "v2/"},
                "thumbs",
                {"png"},
                {{"v1/p.step", {"thumbs/v1/p.png"}}, {"v2/p.step", {"thumbs/v2/p.png"}}}},
        PlanRow{"AbsolutePaths",
                {"/abs/m/a.step", "/abs/m/sub/b.step"},
                {},
                "out",
                {"png"},
                {{"/abs/m/a.step", {"out/a.png"}}, {"/abs/m/sub/b.step", {"out/sub/b.png"}}}},
        PlanRow{"DotsResolved",
                {"a/../b/x.step", "./b/y.step"},
                {},
                "",
                {"png"},
                {{"a/../b/x.step", {"x.png"}}, {"./b/y.step", {"y.png"}}}},
        PlanRow{"SameFileNamedTwice",
                {"a.step", "./a.step", "b.step"},
                {},
                "",
                {"png"},
                {{"a.step", {"a.png"}}, {"b.step", {"b.png"}}}}),
    [](const testing::TestParamInfo<PlanRow>& info) { return std::string(info.param.name); });

// --output names one picture, so the plan accepts it only with a single input.
TEST(OutputPlan, OutputFileTakesExactlyOneInput) {
    OutputRequest request;
    request.output = "x.bmp";
    request.inputs = {"a.step"};
    const OutputPlan one = OutputPlan::Make(request);
    ASSERT_FALSE(one.Error());
    ASSERT_EQ(one.Size(), 1u);
    EXPECT_EQ(one.Job(0).outputs, Outputs{"x.bmp"});
    // The one picture takes the --output name, not a name derived from the input.
    EXPECT_FALSE(one.NamedAfterInputs());

    // The same request is reused with only the inputs changed, so the error can come only from the
    // input count.
    request.inputs = {"a.step", "b.step"};
    const OutputPlan two = OutputPlan::Make(request);
    ASSERT_TRUE(two.Error());
    EXPECT_EQ(*two.Error(), "--output names one file, but 2 inputs were given; use --output-dir "
                            "and --format for several");
}

// A count of generated inputs and the number of shards to split them into.
struct ShardRow {
    const char* name;
    std::size_t inputs;
    unsigned count;
};

void PrintTo(const ShardRow& row, std::ostream* os) {
    *os << row.name;
}

class ShardTest : public testing::TestWithParam<ShardRow> {};

TEST_P(ShardTest, ShardsCoverEveryInputOnceUnderItsOwnName) {
    const ShardRow& row = GetParam();
    OutputRequest request;
    // Repeated stems in one folder, and an order that is not the byte order.
    for (std::size_t i = row.inputs; i > 0; --i) {
        // Inputs are pushed from the highest i down to 1. For example, i = 10 gives
        // "tree/3/part5.step" and i = 11 gives "tree/4/part5.stl", so stems repeat across folders
        // with different extensions.
        request.inputs.push_back("tree/" + std::to_string(i % 7) + "/part" + std::to_string(i / 2) +
                                 (i % 2 == 0 ? ".step" : ".stl"));
    }
    // The unsharded plan is the reference. It is keyed by input, so the order in which shards list
    // their inputs does not matter.
    const OutputPlan whole = OutputPlan::Make(request);
    std::map<std::string, Outputs> expected;
    for (std::size_t i = 0; i < whole.Size(); ++i) {
        expected.emplace(whole.Input(i), whole.Job(i).outputs);
    }

    std::map<std::string, Outputs> covered;
    for (unsigned index = 0; index < row.count; ++index) {
        // Each shard starts from a fresh full plan, because KeepShard narrows the plan it is
        // called on.
        OutputPlan shard = OutputPlan::Make(request);
        shard.KeepShard(index, row.count);
        // Each shard takes its share, give or take one.
        EXPECT_LE(shard.Size(), (whole.Size() + row.count - 1) / row.count);
        EXPECT_GE(shard.Size(), whole.Size() / row.count);
        for (std::size_t i = 0; i < shard.Size(); ++i) {
            // emplace returns false for a key already present, which flags an input that two
            // shards both kept.
            EXPECT_TRUE(covered.emplace(shard.Input(i), shard.Job(i).outputs).second)
                << shard.Input(i) << " is in two shards";
        }
    }
    // Map equality checks two things at once: every input falls in some shard, and each shard
    // names its pictures as the whole run does, even though it keeps only part of the inputs.
    EXPECT_EQ(covered, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Splits, ShardTest,
    testing::Values(ShardRow{"OneShard", 10, 1}, ShardRow{"FourShardsOfForty", 40, 4},
                    ShardRow{"UnevenSplit", 41, 4}, ShardRow{"MoreShardsThanInputs", 3, 5}),
    [](const testing::TestParamInfo<ShardRow>& info) { return std::string(info.param.name); });

} // namespace
