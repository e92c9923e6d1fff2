// The reader table and its modules, through the importer library's own
// objects: each format is one row whose module lies beside the library and
// gives a reader, and a module that cannot be used says which and why.
#include "ReaderModules.hxx"
#include "ReaderTable.hxx"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

using namespace velmor::internal;

namespace velmor::internal {
void PrintTo(const ReaderRow& row, std::ostream* os) {
    *os << row.name;
}
} // namespace velmor::internal

namespace {

/// Where the build put the importer library and its modules.
const std::filesystem::path theModuleFolder = VELMOR_READER_MODULE_FOLDER;

class ReaderTableRow : public testing::TestWithParam<ReaderRow> {};

TEST_P(ReaderTableRow, ItsModuleLiesBesideTheLibraryAndGivesAReader) {
    std::string error;
    const LoadedReader loaded = LoadReader(theModuleFolder, GetParam(), error);
    EXPECT_NE(loaded.reader, nullptr) << error;
    EXPECT_EQ(error, "");
}

TEST_P(ReaderTableRow, EachOfItsExtensionsFindsItInAnyCase) {
    for (const char* extension : GetParam().extensions) {
        std::string upper = extension;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        for (const std::string& spelling : {std::string(extension), upper}) {
            const ReaderRow* found = RowOfExtension(spelling);
            ASSERT_NE(found, nullptr) << spelling;
            EXPECT_STREQ(found->name, GetParam().name) << spelling;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReaderTableRow, testing::ValuesIn(ReaderTable()),
                         [](const testing::TestParamInfo<ReaderRow>& row) {
                             return std::string(row.param.name);
                         });

/// A row that cannot be served, and what its failure must say.
struct BrokenRow {
    const char* name;
    ReaderRow row;
    /// Besides "the <format> reader cannot be loaded (" and the module's path.
    const char* why;
};

void PrintTo(const BrokenRow& row, std::ostream* os) {
    *os << row.name;
}

const BrokenRow theBrokenRows[] = {
    {"MissingModule",
     {"NOSUCH", {".nosuch"}, "VelmorImportNoSuchFormat", "VelmorImport_StepReader"},
     "No such file"},
    // The importer library itself loads, but reads nothing.
    {"LibraryWithoutTheEntry",
     {"NOSUCH", {".nosuch"}, "VelmorImport", "VelmorImport_NoSuchReader"},
     " does not export VelmorImport_NoSuchReader)"},
    {"ModuleWithoutThisFormatsEntry",
     {"NOSUCH", {".nosuch"}, "VelmorImportStep", "VelmorImport_IgesReader"},
     " does not export VelmorImport_IgesReader)"},
};

class BrokenReaderRow : public testing::TestWithParam<BrokenRow> {};

TEST_P(BrokenReaderRow, SaysWhichModuleAndWhy) {
    std::string error;
    const LoadedReader loaded = LoadReader(theModuleFolder, GetParam().row, error);
    EXPECT_EQ(loaded.reader, nullptr);
    EXPECT_FALSE(loaded.module);
    EXPECT_EQ(error.rfind("the NOSUCH reader cannot be loaded (", 0), 0u) << error;
    const std::string path =
        (theModuleFolder / velmor::internal::Base_LoadableModule::FileNameOf(GetParam().row.module))
            .string();
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Rows, BrokenReaderRow, testing::ValuesIn(theBrokenRows),
                         [](const testing::TestParamInfo<BrokenRow>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
