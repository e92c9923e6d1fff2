// Numbers as typed on the command line: sizes, worker counts, seconds.
#include "NumberText.hxx"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace velmor::render;

namespace {

// Each row holds a command-line text and the value expected. nullopt means the text is refused.
struct WholeNumberRow {
    const char* name;
    const char* text;
    std::optional<std::uint32_t> value;
};

void PrintTo(const WholeNumberRow& row, std::ostream* os) {
    *os << row.name;
}

class WholeNumberTest : public testing::TestWithParam<WholeNumberRow> {};

// The bounds 1 and 16384 are both inclusive, as the One and Maximum rows show.
TEST_P(WholeNumberTest, FromOneTo16384) {
    EXPECT_EQ(ParseWholeNumber(GetParam().text, 1, 16384), GetParam().value) << GetParam().text;
}

// Per the rows, only plain decimal digits are taken, and leading zeros are accepted ("007" is 7).
// Signs, spaces, hexadecimal and exponents are refused. Twenty nines exceed even a 64-bit unsigned
// integer (about 1.8e19), and the row expects a refusal rather than a wrapped value.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumberTest,
    testing::Values(WholeNumberRow{"One", "1", 1u}, WholeNumberRow{"Ordinary", "640", 640u},
                    WholeNumberRow{"Maximum", "16384", 16384u},
                    WholeNumberRow{"LeadingZeros", "007", 7u},
                    WholeNumberRow{"Zero", "0", std::nullopt},
                    WholeNumberRow{"AboveMaximum", "16385", std::nullopt},
                    WholeNumberRow{"Empty", "", std::nullopt},
                    WholeNumberRow{"Letters", "abc", std::nullopt},
                    WholeNumberRow{"Hexadecimal", "0x10", std::nullopt},
                    WholeNumberRow{"PlusSign", "+5", std::nullopt},
                    WholeNumberRow{"Negative", "-5", std::nullopt},
                    WholeNumberRow{"Exponent", "6.4e2", std::nullopt},
                    WholeNumberRow{"LeadingSpace", " 64", std::nullopt},
                    WholeNumberRow{"TrailingSpace", "64 ", std::nullopt},
                    WholeNumberRow{"PastAnyInteger", "99999999999999999999", std::nullopt}),
    [](const testing::TestParamInfo<WholeNumberRow>& info) {
        return std::string(info.param.name);
    });

// A seconds text and the value expected, or nullopt for a refusal.
struct SecondsRow {
    const char* name;
    const char* text;
    std::optional<double> value;
};

void PrintTo(const SecondsRow& row, std::ostream* os) {
    *os << row.name;
}

class SecondsTest : public testing::TestWithParam<SecondsRow> {};

TEST_P(SecondsTest, DigitsWithAtMostOnePoint) {
    const std::optional<double> seconds = ParseSeconds(GetParam().text);
    // Presence is compared first, with ASSERT, so a wrong refusal stops the test before the empty
    // optional is dereferenced.
    ASSERT_EQ(seconds.has_value(), GetParam().value.has_value()) << GetParam().text;
    if (seconds) {
        // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place. The values here,
        // such as 0.5 and 2.25, are exact in binary anyway.
        EXPECT_DOUBLE_EQ(*seconds, *GetParam().value);
    }
}

// Per the rows, the text must be digits, optionally with one point that has a digit on each side.
// Zero is accepted here, unlike the whole numbers whose minimum is 1. nan, inf, exponents, signs
// and a decimal comma are all refused, although general float parsers accept some of these.
INSTANTIATE_TEST_SUITE_P(
    Texts, SecondsTest,
    testing::Values(
        SecondsRow{"Zero", "0", 0.0}, SecondsRow{"Whole", "30", 30.0},
        SecondsRow{"Half", "0.5", 0.5}, SecondsRow{"TwoDecimals", "2.25", 2.25},
        SecondsRow{"Empty", "", std::nullopt}, SecondsRow{"NoDigitBeforePoint", ".5", std::nullopt},
        SecondsRow{"NoDigitAfterPoint", "5.", std::nullopt},
        SecondsRow{"Negative", "-1", std::nullopt}, SecondsRow{"Exponent", "1e3", std::nullopt},
        SecondsRow{"NotANumber", "nan", std::nullopt}, SecondsRow{"Infinity", "inf", std::nullopt},
        SecondsRow{"TwoPoints", "1.2.3", std::nullopt},
        SecondsRow{"DecimalComma", "1,5", std::nullopt}),
    [](const testing::TestParamInfo<SecondsRow>& info) { return std::string(info.param.name); });

} // namespace
