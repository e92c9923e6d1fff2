/*
 * Tests a progress status whose copies share one value and one cancel flag, and mesher parameters
 * whose granularity levels order the linear and angular deflections.
 */
#include <velmor/Base_ProgressStatus.hxx>
#include <velmor/ModelAlgo_BRepMesherParameters.hxx>

#include <gtest/gtest.h>

using namespace velmor;

TEST(CoreProgressStatus, CopiesShareValueAndCancellation) {
    Base_ProgressStatus status;
    EXPECT_FALSE(status.IsNull());
    EXPECT_EQ(status.Value(), 0.0f);
    Base_ProgressStatus observer = status;
    status.SetValue(40.0f);
    status.SetValue(10.0f); // never backwards
    EXPECT_EQ(observer.Value(), 40.0f);
    // Values above 100 are clamped, so 250 is read back as 100 through the copy.
    status.SetValue(250.0f);
    EXPECT_EQ(observer.Value(), 100.0f);
    EXPECT_FALSE(status.WasCanceled());
    observer.Cancel();
    EXPECT_TRUE(status.WasCanceled());

    // Moving leaves the source null, and a null status no longer sees the shared cancel flag.
    Base_ProgressStatus moved = std::move(observer);
    EXPECT_TRUE(observer.IsNull());
    observer.Cancel(); // harmless on a null status
    EXPECT_FALSE(observer.WasCanceled());
    EXPECT_TRUE(moved.WasCanceled());
}

TEST(CoreMesherParameters, GranularityOrdersTheDeflections) {
    const ModelAlgo_BRepMesherParameters standard;
    EXPECT_EQ(standard.GetGranularity(), ModelAlgo_BRepMesherParameters::Medium);
    EXPECT_TRUE(standard.IsParallel());

    // Starting from 1e9 lets the first level pass the strictly-less checks; each later level must
    // then be below the one before it.
    double previousDeflection = 1e9;
    double previousAngle = 1e9;
    // The loop steps through the enum as integers, so it relies on the levels from VeryCoarse to
    // VeryFine being consecutive.
    for (int g = ModelAlgo_BRepMesherParameters::VeryCoarse;
         g <= ModelAlgo_BRepMesherParameters::VeryFine; ++g) {
        const ModelAlgo_BRepMesherParameters p(
            static_cast<ModelAlgo_BRepMesherParameters::Granularity>(g), false);
        EXPECT_LT(p.Deflection(), previousDeflection) << g;
        EXPECT_LT(p.AngularDeflection(), previousAngle) << g;
        previousDeflection = p.Deflection();
        previousAngle = p.AngularDeflection();
    }
    // The out-of-range level 17 is clamped to VeryFine instead of being refused.
    const ModelAlgo_BRepMesherParameters clamped(
        static_cast<ModelAlgo_BRepMesherParameters::Granularity>(17), true);
    EXPECT_EQ(clamped.GetGranularity(), ModelAlgo_BRepMesherParameters::VeryFine);
}
