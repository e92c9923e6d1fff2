// The pieces of the tool that need no process: colour texts and output names.
#include "ColorText.hxx"
#include "OutputPlan.hxx"

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::render;

namespace {

// Accepted forms are '#' with 6 or 8 hex digits in either case, or 3 or 4 comma-separated
// components from 0 to 1 with no spaces. Alpha defaults to 1, and "#ff000080" gives alpha 0x80 /
// 255 = 128 / 255. Wrong lengths, non-hex digits, a missing '#', wrong or empty components,
// out-of-range or NaN values, spaces and colour names are all refused.
TEST(ColorText, AcceptedAndRefusedTexts) {
    const struct {
        const char* text;
        std::optional<ModelData_Color> colour;
    } rows[] = {
        {"#000000", ModelData_Color(0, 0, 0, 1)},
        {"#FFffFF", ModelData_Color(1, 1, 1, 1)},
        {"#ff000080", ModelData_Color(1, 0, 0, 128.0f / 255.0f)},
        {"1,0.5,0", ModelData_Color(1, 0.5f, 0, 1)},
        {"0,0,0,0", ModelData_Color(0, 0, 0, 0)},
        {"0.25,0.5,0.75,1", ModelData_Color(0.25f, 0.5f, 0.75f, 1)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#12345", std::nullopt},
        {"#1234567", std::nullopt},
        {"#12345g", std::nullopt},
        {"123456", std::nullopt},
        {"1,1", std::nullopt},
        {"1,1,1,1,1", std::nullopt},
        {"1,1,", std::nullopt},
        {"1,,1", std::nullopt},
        {"1.5,0,0", std::nullopt},
        {"-0.1,0,0", std::nullopt},
        {"nan,0,0", std::nullopt},
        {"1, 0,0", std::nullopt},
        {"red", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<ModelData_Color> parsed = ParseColor(row.text);
        // ASSERT stops the row before row.colour could be dereferenced while empty.
        ASSERT_EQ(parsed.has_value(), row.colour.has_value());
        if (parsed) {
            for (int i = 0; i < 4; ++i) {
                // All four components are compared, alpha included.
                EXPECT_FLOAT_EQ(parsed->Value(i), row.colour->Value(i));
            }
        }
    }
}

// Each input gives one output per distinct format, named after the input's stem in
// outputDirectory. A format may be given with or without its dot, and the repeated "jpg" yields
// only one file, in order of first mention. A name without an extension keeps its whole name as
// the stem.
TEST(OutputPlan, OutputsNamedAfterInputs) {
    OutputRequest request;
    request.inputs = {"models/gear.step", "tray.STL", "noext"};
    request.outputDirectory = "pics";
    request.formats = {".jpg", "png", "jpg"};
    const OutputPlan plan = PlanOutputs(request);
    ASSERT_FALSE(plan.error);
    ASSERT_EQ(plan.jobs.size(), 3u);
    using Outputs = std::vector<std::string>;
    EXPECT_EQ(plan.jobs[0].outputs, (Outputs{"pics/gear.jpg", "pics/gear.png"}));
    EXPECT_EQ(plan.jobs[1].outputs, (Outputs{"pics/tray.jpg", "pics/tray.png"}));
    EXPECT_EQ(plan.jobs[2].outputs, (Outputs{"pics/noext.jpg", "pics/noext.png"}));
    EXPECT_EQ(plan.jobs[1].input, "tray.STL");
}

// With no format given, both inputs map to "part.png". The whole plan is refused with no jobs, not
// just the second input.
TEST(OutputPlan, CollidingOutputsAreRefused) {
    OutputRequest request;
    request.inputs = {"a/part.step", "b/part.stl"};
    const OutputPlan plan = PlanOutputs(request);
    ASSERT_TRUE(plan.error);
    EXPECT_TRUE(plan.jobs.empty());
    EXPECT_EQ(*plan.error, "inputs \"a/part.step\" and \"b/part.stl\" would both be written to "
                           "\"part.png\"; render them in separate runs");
}

// An explicit output file is used as given for a single input, and asking for it with two inputs
// is an error.
TEST(OutputPlan, OutputFileTakesExactlyOneInput) {
    OutputRequest request;
    request.output = "x.bmp";
    request.inputs = {"a.step"};
    const OutputPlan one = PlanOutputs(request);
    ASSERT_FALSE(one.error);
    ASSERT_EQ(one.jobs.size(), 1u);
    EXPECT_EQ(one.jobs[0].outputs, std::vector<std::string>{"x.bmp"});

    request.inputs = {"a.step", "b.step"};
    EXPECT_TRUE(PlanOutputs(request).error);
}

} // namespace
