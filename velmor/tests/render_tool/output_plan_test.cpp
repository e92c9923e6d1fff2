// Which picture files each input is rendered to.
#include "OutputPlan.hxx"

#include <gtest/gtest.h>

using namespace velmor::render;

namespace {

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

TEST(OutputPlan, CollidingOutputsAreRefused) {
    OutputRequest request;
    request.inputs = {"a/part.step", "b/part.stl"};
    const OutputPlan plan = PlanOutputs(request);
    ASSERT_TRUE(plan.error);
    EXPECT_TRUE(plan.jobs.empty());
    EXPECT_EQ(*plan.error, "inputs \"a/part.step\" and \"b/part.stl\" would both be written to "
                           "\"part.png\"; render them in separate runs");
}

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
