// The version a library's file name carries, as --version reports it.
#include "VersionText.hxx"

#include <gtest/gtest.h>

#include <ostream>

using namespace velmor::render;

namespace {

// One case: a label that names the test, a file name or path, and the text LibraryFileVersion must
// return for it.
struct VersionRow {
    const char* name;
    const char* file;
    const char* version;
};

// Lets gtest print a case by its label alone instead of dumping the bytes of the struct.
void PrintTo(const VersionRow& row, std::ostream* os) {
    *os << row.name;
}

class LibraryFileVersionTest : public testing::TestWithParam<VersionRow> {};

TEST_P(LibraryFileVersionTest, ReadsTheNumbersAfterSo) {
    EXPECT_EQ(LibraryFileVersion(GetParam().file), GetParam().version);
}

// The cases show that only a ".so." suffix on the last file name counts, and only when it is made
// wholly of dot-separated numbers. An empty suffix, an empty part between dots, trailing text, or
// ".so." found only in a folder name each give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Names, LibraryFileVersionTest,
    testing::Values(VersionRow{"ThreeNumbers", "/usr/lib/libVelmorImage.so.1.0.0", "1.0.0"},
                    VersionRow{"OneNumber", "libTKernel.so.7", "7"},
                    VersionRow{"NoVersion", "/tmp/librender_tool_fake_plugin.so", ""},
                    VersionRow{"NotALibrary", "velmor-render-program", ""},
                    VersionRow{"EmptyVersion", "libx.so.", ""},
                    VersionRow{"TextAfterTheNumbers", "libx.so.1.0.0-rc1", ""},
                    VersionRow{"EmptyPart", "libx.so.1..2", ""},
                    VersionRow{"SoInTheFolderOnly", "/opt/lib.so.2/libx.so", ""}),
    [](const testing::TestParamInfo<VersionRow>& info) { return std::string(info.param.name); });

} // namespace
