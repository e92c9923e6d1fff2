// The one rule for colours from outside: a file's colour is used, clamped
// into 0..1 or skipped, each with the text of one warning; a caller's colour
// is taken or refused.
#include <velmor/ModelData_ColorRule.hxx>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

using velmor::ModelData_Color;
using velmor::ModelData_ColorRule;

namespace {

// Non-finite inputs: the file rule skips them and the caller rule refuses them, infinities
// included.
constexpr double theNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double theInfinity = std::numeric_limits<double>::infinity();

// One FromFile case: the four components given, the colour expected back, and the exact warning
// text, which is empty when there is none.
struct FileColorRow {
    const char* name;
    double given[4];
    /// Empty: the colour is skipped.
    std::optional<ModelData_Color> color;
    std::string problem;
};

// gtest prints a parameter through this, so failures show the row's name.
void PrintTo(const FileColorRow& row, std::ostream* os) {
    *os << row.name;
}

// Components are clamped one by one and never rescaled: 7 and 255 both become 1 while 0.45 stays.
// In the warnings the clamped tuple lists three components, and the given alpha appears only in
// the row where alpha is out of range. A non-finite component anywhere, alpha included, skips the
// colour.
const FileColorRow theFileRows[] = {
    {"InRangeIsUsedAsGiven", {0.25, 0.5, 1, 1}, ModelData_Color(0.25f, 0.5f, 1.0f), ""},
    {"TranslucentIsUsedAsGiven", {1, 0, 0, 0.4}, ModelData_Color(1.0f, 0.0f, 0.0f, 0.4f), ""},
    {"EdgesOfTheRangeAreInRange", {0, 1, 0, 0}, ModelData_Color(0.0f, 1.0f, 0.0f, 0.0f), ""},
    {"NegativeIsClampedToZero",
     {-5, 0.5, 1, 1},
     ModelData_Color(0.0f, 0.5f, 1.0f),
     "(-5, 0.5, 1) lies outside 0..1 and is clamped to (0, 0.5, 1)"},
    {"MixedScalesAreClampedNotGuessed",
     {7, 0.45, 255, 1},
     ModelData_Color(1.0f, 0.45f, 1.0f),
     "(7, 0.45, 255) lies outside 0..1 and is clamped to (1, 0.45, 1)"},
    {"AlphaOutsideTheRangeIsClampedAndShown",
     {0, 0, 1, 1.5},
     ModelData_Color(0.0f, 0.0f, 1.0f, 1.0f),
     "(0, 0, 1, 1.5) lies outside 0..1 and is clamped to (0, 0, 1)"},
    {"NotANumberIsSkipped", {theNaN, 0, 0, 1}, std::nullopt, "is not a number and is skipped"},
    {"InfinityIsSkipped", {0, theInfinity, 0, 1}, std::nullopt, "is not a number and is skipped"},
    {"NotANumberAlphaIsSkipped", {0, 0, 0, theNaN}, std::nullopt, "is not a number and is skipped"},
};

class FileColor : public testing::TestWithParam<FileColorRow> {};

TEST_P(FileColor, IsUsedClampedOrSkipped) {
    const double* c = GetParam().given;
    // FromFile returns the optional colour and the warning text together.
    const ModelData_ColorRule::FileColor result =
        ModelData_ColorRule::FromFile(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(result.color, GetParam().color);
    EXPECT_EQ(result.problem, GetParam().problem);
}

// Each row's test is named after its name field.
INSTANTIATE_TEST_SUITE_P(Rows, FileColor, testing::ValuesIn(theFileRows),
                         [](const testing::TestParamInfo<FileColorRow>& row) {
                             return std::string(row.param.name);
                         });

// One FromCaller case: the colour is taken unchanged or refused with no clamping, and problem
// holds the reason.
struct CallerColorRow {
    const char* name;
    double given[4];
    /// Empty: refused, for the reason in problem.
    std::optional<ModelData_Color> color;
    std::string problem;
};

void PrintTo(const CallerColorRow& row, std::ostream* os) {
    *os << row.name;
}

// Even 1.01 or -0.1 is refused outright, and NaN and negative infinity share one reason.
const CallerColorRow theCallerRows[] = {
    {"InRangeIsTaken", {1, 1, 1, 0.5}, ModelData_Color(1.0f, 1.0f, 1.0f, 0.5f), ""},
    {"NotANumberIsRefused", {theNaN, 0, 0, 1}, std::nullopt, "a component is not a number"},
    {"InfiniteAlphaIsRefused",
     {0, 0, 0, -theInfinity},
     std::nullopt,
     "a component is not a number"},
    {"OutsideTheRangeIsRefused", {0, 1.01, 0, 1}, std::nullopt, "a component lies outside 0..1"},
    {"NegativeIsRefused", {0, 0, -0.1, 1}, std::nullopt, "a component lies outside 0..1"},
};

class CallerColor : public testing::TestWithParam<CallerColorRow> {};

TEST_P(CallerColor, IsTakenOrRefused) {
    const double* c = GetParam().given;
    // FromCaller reports through this out parameter, which stays empty when the colour is taken.
    std::string problem;
    EXPECT_EQ(ModelData_ColorRule::FromCaller(c[0], c[1], c[2], c[3], problem), GetParam().color);
    EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Rows, CallerColor, testing::ValuesIn(theCallerRows),
                         [](const testing::TestParamInfo<CallerColorRow>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
