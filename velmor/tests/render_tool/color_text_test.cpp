// Background colours as typed on the command line.
#include "ColorText.hxx"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace velmor;
using namespace velmor::render;

namespace {

// An empty colour means that ParseColor must refuse the text.
struct ColourRow {
    const char* name;
    const char* text;
    std::optional<ModelData_Color> colour;
};

// Lets gtest print a row by its name rather than by the bytes of the struct.
void PrintTo(const ColourRow& row, std::ostream* os) {
    *os << row.name;
}

class ColorTextTest : public testing::TestWithParam<ColourRow> {};

// The parse must succeed or fail as the row says. On success, each of the four components must
// match within float tolerance.
TEST_P(ColorTextTest, ParsesOrRefuses) {
    const ColourRow& row = GetParam();
    const std::optional<ModelData_Color> parsed = ParseColor(row.text);
    ASSERT_EQ(parsed.has_value(), row.colour.has_value()) << row.text;
    if (parsed) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(parsed->Value(i), row.colour->Value(i)) << "component " << i;
        }
    }
}

// Hex digits are accepted in either case, and #RRGGBBAA with 80 gives alpha 128/255. Three
// components get alpha 1. Refused inputs include five or seven digits, digits without the hash,
// two or five components, a trailing or empty component, values outside 0 to 1, nan, spaces after
// commas and colour names.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorTextTest,
    testing::Values(
        ColourRow{"BlackInHex", "#000000", ModelData_Color(0, 0, 0, 1)},
        ColourRow{"WhiteInMixedCase", "#FFffFF", ModelData_Color(1, 1, 1, 1)},
        ColourRow{"HexWithAlpha", "#ff000080", ModelData_Color(1, 0, 0, 128.0f / 255.0f)},
        ColourRow{"Components", "1,0.5,0", ModelData_Color(1, 0.5f, 0, 1)},
        ColourRow{"TransparentComponents", "0,0,0,0", ModelData_Color(0, 0, 0, 0)},
        ColourRow{"FourComponents", "0.25,0.5,0.75,1", ModelData_Color(0.25f, 0.5f, 0.75f, 1)},
        ColourRow{"Empty", "", std::nullopt}, ColourRow{"HashAlone", "#", std::nullopt},
        ColourRow{"FiveDigits", "#12345", std::nullopt},
        ColourRow{"SevenDigits", "#1234567", std::nullopt},
        ColourRow{"NotHexadecimal", "#12345g", std::nullopt},
        ColourRow{"DigitsWithoutHash", "123456", std::nullopt},
        ColourRow{"TwoComponents", "1,1", std::nullopt},
        ColourRow{"FiveComponents", "1,1,1,1,1", std::nullopt},
        ColourRow{"TrailingComma", "1,1,", std::nullopt},
        ColourRow{"EmptyComponent", "1,,1", std::nullopt},
        ColourRow{"ComponentAboveOne", "1.5,0,0", std::nullopt},
        ColourRow{"NegativeComponent", "-0.1,0,0", std::nullopt},
        ColourRow{"NotANumber", "nan,0,0", std::nullopt},
        ColourRow{"SpaceAfterComma", "1, 0,0", std::nullopt},
        ColourRow{"ColourName", "red", std::nullopt}),
    [](const testing::TestParamInfo<ColourRow>& info) { return std::string(info.param.name); });

} // namespace
