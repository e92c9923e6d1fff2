// The output folder is checked before any model is read, without making it.
#include "RenderCommand.hxx"

#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include <unistd.h>

using namespace velmor::render;
namespace fs = std::filesystem;

namespace {

struct FolderRow {
    const char* name;
    /// Below the test's folder; null for no output folder.
    const char* folder;
    /// The system's reason, or "" for no problem.
    const char* reason;
    /// The reason holds only where permissions bind (not for root).
    bool needsPermissions = false;
};

void PrintTo(const FolderRow& row, std::ostream* os) {
    *os << row.name;
}

class OutputFolderTest : public testing::TestWithParam<FolderRow> {};

TEST_P(OutputFolderTest, ProblemFoundWithoutMakingIt) {
    const FolderRow& row = GetParam();
    ScratchFolder scratch;
    const fs::path& root = scratch.Path();
    fs::create_directories(root / "locked");
    scratch.Write("file", "x");
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const bool enforced = ::access((root / "locked").c_str(), W_OK) != 0;
    const std::string folder = row.folder == nullptr ? std::string() : (root / row.folder).string();
    const std::string reason = row.needsPermissions && !enforced ? "" : row.reason;

    EXPECT_EQ(OutputFolderProblem(folder),
              reason.empty() ? std::string()
                             : "cannot create the output folder \"" + folder + "\": " + reason);
    EXPECT_FALSE(fs::exists(root / "new")) << "the check made the folder";
    fs::permissions(root / "locked", fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, OutputFolderTest,
    testing::Values(FolderRow{"NoneGiven", nullptr, ""}, FolderRow{"Existing", ".", ""},
                    FolderRow{"NewAndNested", "new/deeper", ""},
                    FolderRow{"AFileInItsPlace", "file", "Not a directory"},
                    FolderRow{"BelowAFile", "file/below", "Not a directory"},
                    FolderRow{"InAFolderNotWritable", "locked/new", "Permission denied", true}),
    [](const testing::TestParamInfo<FolderRow>& info) { return std::string(info.param.name); });

} // namespace
