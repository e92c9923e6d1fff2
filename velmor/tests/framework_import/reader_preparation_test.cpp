// Readers loaded ahead of the first read, by the name of a file they read:
// what a program that reads in processes it forks does first.
#include <velmor/ModelData_ModelReader.hxx>

#include <gtest/gtest.h>

#include <string>

using namespace velmor;

namespace {

struct PreparationRow {
    const char* name;
    const char* file;
    bool prepared;
};

void PrintTo(const PreparationRow& row, std::ostream* os) {
    *os << row.name;
}

const PreparationRow theRows[] = {
    {"Step", "a.step", true},
    {"IgesUpperCase", "b.IGS", true},
    {"Glb", "c.glb", true},
    {"Obj", "d.obj", true},
    {"BRep", "e.brep", true},
    {"Stl", "f.stl", true},
    {"UnknownFormat", "a.txt", false},
    {"NoExtension", "no-extension", false},
    {"EmptyName", "", false},
};

class ReaderPreparation : public testing::TestWithParam<PreparationRow> {};

TEST_P(ReaderPreparation, LoadsTheReaderOfTheFilesFormat) {
    EXPECT_EQ(ModelData_ModelReader::PrepareReaderFor(Base_UTF16String(GetParam().file)),
              GetParam().prepared);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReaderPreparation, testing::ValuesIn(theRows),
                         [](const testing::TestParamInfo<PreparationRow>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
