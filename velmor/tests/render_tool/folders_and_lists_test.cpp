// Folders walked and lists of inputs read, as a render farm feeds the tool:
// every model of a tree is rendered once, under names that mirror the tree
// and never collide, whatever the inputs' names.
#include "ModelTree.hxx"
#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {

// One case of walking the model tree: the tool's arguments, before the fixed picture size and
// plugin options are appended.
struct TreeRow {
    const char* name;
    std::vector<std::string> args;
    /// The standard output, line by line.
    std::vector<std::string> lines;
    /// Every file the run leaves in the folder "out" (when the run writes
    /// there), or new beside the tree.
    std::vector<std::string> pictures;
};

// Lets gtest show a failing row by its name rather than by its fields.
void PrintTo(const TreeRow& row, std::ostream* os) {
    *os << row.name;
}

// Splits on '\n', keeping empty lines between breaks but adding none after a final one: "a\n\nb\n"
// gives {"a", "", "b"}, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        // A last line without a line break still counts, running to the end of the text.
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

class FolderTreeTest : public testing::TestWithParam<TreeRow> {};

TEST_P(FolderTreeTest, RendersEveryModelUnderItsMirroredName) {
    const TreeRow& row = GetParam();
    ScratchFolder folder;
    // Only files that did not exist before the run count as its pictures, so the tree's own files
    // are listed first.
    LayOutModelTree(folder);
    const std::vector<std::string> before = FilesBelow(folder.Path());
    std::vector<std::string> args = row.args;
    // The 8 by 8 size and the fake image plugin keep each render small; every row shares them.
    args.insert(args.end(), {"-W", "8", "-H", "8", "--plugin", FAKE_IMAGE_PLUGIN});
    const ToolResult result = RunTool(folder.Path(), args);

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Lines(result.out), row.lines);
    // Keeps the order FilesBelow returns, so each row's pictures are listed in that same order.
    std::vector<std::string> made;
    for (const std::string& file : FilesBelow(folder.Path())) {
        if (std::find(before.begin(), before.end(), file) == before.end()) {
            made.push_back(file);
        }
    }
    EXPECT_EQ(made, row.pictures);
    // Each expected picture must also load, so an empty or unreadable file fails even if its name
    // is right.
    for (const std::string& picture : row.pictures) {
        EXPECT_TRUE(LoadPicture((folder.Path() / picture).string()).loaded) << picture;
    }
}

// The rows show the naming rule: a model keeps its extension in the picture's name only where two
// models of one folder share a stem (CrankArm.brep and CrankArm.rle, right/part.STEP and
// right/part.stl), a folder and a loose file are mirrored from their common parent, and two
// spellings of one file render it once.
INSTANTIATE_TEST_SUITE_P(
    Trees, FolderTreeTest,
    testing::Values(TreeRow{"TreeIntoAFolder",
                            {"tree", "-d", "out"},
                            {"[1/8] tree/CrankArm.brep -> out/CrankArm.brep.png",
                             "[2/8] tree/CrankArm.rle -> out/CrankArm.rle.png",
                             "[3/8] tree/Other.step -> out/Other.png",
                             "[4/8] tree/deep/a/b/c/Other.step -> out/deep/a/b/c/Other.png",
                             "[5/8] tree/left/part.stl -> out/left/part.png",
                             "[6/8] tree/linked/y.step -> out/linked/y.png",
                             "[7/8] tree/right/part.STEP -> out/right/part.STEP.png",
                             "[8/8] tree/right/part.stl -> out/right/part.stl.png"},
                            ModelTreePictures()},
                    TreeRow{"FolderNamedWithASlash",
                            {"tree/right/", "-d", "out"},
                            {"[1/2] tree/right/part.STEP -> out/part.STEP.png",
                             "[2/2] tree/right/part.stl -> out/part.stl.png"},
                            {"out/part.STEP.png", "out/part.stl.png"}},
                    TreeRow{"TwoFoldersBesideTheirModels",
                            {"tree/left", "tree/right"},
                            {"[1/3] tree/left/part.stl -> left/part.png",
                             "[2/3] tree/right/part.STEP -> right/part.STEP.png",
                             "[3/3] tree/right/part.stl -> right/part.stl.png"},
                            {"left/part.png", "right/part.STEP.png", "right/part.stl.png"}},
                    TreeRow{"FolderAndLooseFile",
                            {"tree/right", "elsewhere/y.step", "-d", "out"},
                            {"[1/3] tree/right/part.STEP -> out/tree/right/part.STEP.png",
                             "[2/3] tree/right/part.stl -> out/tree/right/part.stl.png",
                             "[3/3] elsewhere/y.step -> out/elsewhere/y.png"},
                            {"out/elsewhere/y.png", "out/tree/right/part.STEP.png",
                             "out/tree/right/part.stl.png"}},
                    TreeRow{"SeveralFormats",
                            {"tree/left", "-d", "out", "-f", "png,bmp"},
                            {"[1/1] tree/left/part.stl -> out/part.png, out/part.bmp"},
                            {"out/part.bmp", "out/part.png"}},
                    TreeRow{"SameFileTwice",
                            {"tree/Other.step", "tree/../tree/Other.step", "-d", "out"},
                            {"[1/1] tree/Other.step -> out/Other.png"},
                            {"out/Other.png"}}),
    [](const testing::TestParamInfo<TreeRow>& info) { return std::string(info.param.name); });

// One case of reading inputs from a list: its bytes, how it is named, and what appears under
// "out".
struct ListRow {
    const char* name;
    /// The list's bytes.
    std::string list;
    /// Options that name the list ("list" is its file).
    std::vector<std::string> args;
    /// The list is given on standard input.
    bool onStandardInput = false;
    // Relative to "out", in the order FilesBelow returns them.
    std::vector<std::string> pictures;
};

void PrintTo(const ListRow& row, std::ostream* os) {
    *os << row.name;
}

class InputListTest : public testing::TestWithParam<ListRow> {};

TEST_P(InputListTest, RendersWhatTheListNames) {
    const ListRow& row = GetParam();
    ScratchFolder folder;
    LayOutModelTree(folder);
    // A name that only a list of NUL-ended entries can carry.
    folder.Write("odd\nname.stl", TinyStl());
    // The value Write returns is what RunToolWithInput gets for the row read from standard input.
    const std::string list = folder.Write("list", row.list);
    std::vector<std::string> args = row.args;
    // With -q no progress lines are written, so only the exit status, the empty error output and
    // the pictures are checked.
    args.insert(args.end(),
                {"-d", "out", "-q", "-W", "8", "-H", "8", "--plugin", FAKE_IMAGE_PLUGIN});
    const ToolResult result = row.onStandardInput ? RunToolWithInput(folder.Path(), args, list)
                                                  : RunTool(folder.Path(), args);

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(FilesBelow(folder.Path() / "out"), row.pictures);
}

// Lengths are given for the NUL-ended lists because a string built from a literal alone would stop
// at its first NUL: 35 is "tree/Other.step" (15) and "tree/left/part.stl" (18) with a NUL after
// each. The blank line in the first list is skipped, its last entry is read without a break, and
// an empty list still exits with 0 and writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, InputListTest,
    testing::Values(
        ListRow{"OneALine",
                "tree/Other.step\ntree/left/part.stl\n\ntree/right/part.stl",
                {"--inputs-from", "list"},
                false,
                {"Other.png", "left/part.png", "right/part.png"}},
        ListRow{"NulEnded",
                std::string("tree/Other.step\0tree/left/part.stl\0", 35),
                {"--inputs-from", "list", "-0"},
                false,
                {"Other.png", "left/part.png"}},
        ListRow{"NameWithALineBreak",
                std::string("odd\nname.stl\0", 13),
                {"--inputs-from", "list", "--null"},
                false,
                {"odd\nname.png"}},
        ListRow{
            "OnStandardInput", "tree/Other.step\n", {"--inputs-from", "-"}, true, {"Other.png"}},
        ListRow{"FoldersInTheList",
                "tree/left\ntree/right\n",
                {"--inputs-from", "list"},
                false,
                {"left/part.png", "right/part.STEP.png", "right/part.stl.png"}},
        ListRow{"ListAndArguments",
                "tree/left/part.stl\n",
                {"tree/Other.step", "--inputs-from", "list"},
                false,
                {"Other.png", "left/part.png"}},
        ListRow{"EmptyList", "", {"--inputs-from", "list"}, false, {}}),
    [](const testing::TestParamInfo<ListRow>& info) { return std::string(info.param.name); });

// One unreadable folder makes the run exit with 1 and one error line, while models in the rest of
// the tree, such as Other.step, are still rendered.
TEST(Folders, OneThatCannotBeReadFailsTheRunButNotTheOthers) {
    ScratchFolder folder;
    LayOutModelTree(folder);
    fs::permissions(folder.Path() / "tree" / "left", fs::perms::none);
    // With permissions removed the file inside should no longer be visible; if it still is, the
    // process can read past them and the test cannot show the failure.
    const bool enforced = !fs::exists(folder.Path() / "tree" / "left" / "part.stl");
    const ToolResult result = RunTool(folder.Path(), {"tree", "-d", "out", "-q", "-W", "8", "-H",
                                                      "8", "--plugin", FAKE_IMAGE_PLUGIN});
    // Rights come back before the skip can return, so the tree is readable again whatever follows.
    fs::permissions(folder.Path() / "tree" / "left", fs::perms::owner_all);
    if (!enforced) {
        GTEST_SKIP() << "permissions do not bind here (root)";
    }
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "velmor-render: error: cannot read \"tree/left\": Permission denied\n");
    EXPECT_TRUE(fs::exists(folder.Path() / "out" / "Other.png"));
}

} // namespace
