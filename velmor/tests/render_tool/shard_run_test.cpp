// --shard K/N: N runs over the same inputs, each with its own K, render
// every input exactly once, and their pictures together are those of one
// run over everything, byte for byte.
#include "ModelTree.hxx"
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>

namespace fs = std::filesystem;

namespace {

struct ShardRow {
    const char* name;
    unsigned shards;
};

void PrintTo(const ShardRow& row, std::ostream* os) {
    *os << row.name;
}

class ShardRunTest : public testing::TestWithParam<ShardRow> {};

TEST_P(ShardRunTest, ShardsTogetherMakeTheWholeRun) {
    const unsigned shards = GetParam().shards;
    ScratchFolder folder;
    // The tree laid out here is the one whose inputs ModelTreeInputs lists, which the count below
    // relies on.
    LayOutModelTree(folder);
    // Every run shares these arguments. -q keeps stdout quiet, and the same size, background and
    // plug-in make pictures comparable byte for byte.
    const std::vector<std::string> common = {
        "tree", "-q", "-W", "8", "-H", "8", "-b", "#336699", "--plugin", FAKE_IMAGE_PLUGIN};

    std::vector<std::string> whole = common;
    // The whole run writes below "whole"; every shard writes into the one "shards" folder.
    whole.insert(whole.end(), {"-d", "whole"});
    ASSERT_EQ(RunTool(folder.Path(), whole).exitStatus, 0);

    std::map<std::string, unsigned> shardOf;
    for (unsigned k = 0; k < shards; ++k) {
        const std::string part = "part" + std::to_string(k);
        std::vector<std::string> args = common;
        args.insert(args.end(),
                    {"-d", "shards", "--shard", std::to_string(k) + "/" + std::to_string(shards),
                     "--report", part + ".json"});
        const ToolResult result = RunTool(folder.Path(), args);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        std::istringstream lines(ReadBytes(folder.Path() / (part + ".json")));
        for (std::string line; std::getline(lines, line);) {
            // Each report line is searched for the 9-character text "input":" and the value is
            // read up to the next quote.
            const std::size_t start = line.find("\"input\":\"") + 9;
            const std::string input = line.substr(start, line.find('"', start) - start);
            // A false result from emplace means an earlier shard already reported the input.
            EXPECT_TRUE(shardOf.emplace(input, k).second)
                << input << " in shards " << shardOf[input] << " and " << k;
        }
    }
    // The number of distinct inputs reported must equal the tree's input count, so no input went
    // unrendered.
    EXPECT_EQ(shardOf.size(), ModelTreeInputs().size());

    const std::vector<std::string> pictures = FilesBelow(folder.Path() / "whole");
    // The relative file lists must match before the bytes of each picture are compared.
    EXPECT_EQ(FilesBelow(folder.Path() / "shards"), pictures);
    for (const std::string& picture : pictures) {
        EXPECT_EQ(ReadBytes(folder.Path() / "shards" / picture),
                  ReadBytes(folder.Path() / "whole" / picture))
            << picture;
    }
}

INSTANTIATE_TEST_SUITE_P(Splits, ShardRunTest,
                         testing::Values(ShardRow{"OneShard", 1}, ShardRow{"TwoShards", 2},
                                         ShardRow{"ThreeShards", 3},
                                         ShardRow{"MoreShardsThanInputs", 11}),
                         [](const testing::TestParamInfo<ShardRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
