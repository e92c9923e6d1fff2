// A host program that uses a GL library of its own (here libGL, linked and
// called before anything is drawn): viewports still draw with OSMesa, whose
// functions share their names with the host's.
#include "ViewTestSupport.hxx"

#include <velmor/testsupport/ModelBuilder.hxx>

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace velmor {
namespace {

ModelPrs_SceneNode RedCube() {
    ModelData_Part part{Base_UTF16String("Cube")};
    part.SetPolyRepresentation(ModelData_RM_FinePoly,
                               testsupport::MakeBoxPoly(10, 10, 10, ModelData_Color(1, 0, 0, 1)));
    return testing::GraphBuilder::Build(testsupport::MakeModel({part}));
}

TEST(HostGl, AViewportDrawsWithOsMesaBesideTheHostsGlLibrary) {
    // The host's GL, without a context of its own: it reports an error and
    // would draw nothing.
    static_cast<void>(glGetError());
    testing::RenderOptions options;
    options.background = ModelData_Color(1, 1, 1, 1);
    const ModelData_PixMap map = testing::Render(RedCube(), options);
    ASSERT_FALSE(map.IsNull());
    const std::array<int, 4> centre = testing::PixelAt(map, map.Width() / 2, map.Height() / 2);
    EXPECT_GT(centre[0], 60);
    EXPECT_LT(centre[1], 25);
    EXPECT_LT(centre[2], 25);
}

} // namespace
} // namespace velmor
