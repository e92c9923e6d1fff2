// A mesh placed many times is kept once and drawn per placement: the
// picture is the one of the copied placements, colours per placement
// included; translucent placements are copied and sorted like any other.
#include "OffscreenRenderer.hxx"
#include "PictureOnFailure.hxx"
#include "RenderListBuilder.hxx"
#include "RendererFixtures.hxx"

#include <gtest/gtest.h>

#include <gp_Ax1.hxx>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace velmor::internal {
namespace {

using testing::MakeBox;

/// A box with an outline, without a colour of its own.
NodeGeometry PlainBox() {
    NodeGeometry g;
    g.faces.push_back(MakeBox(0, 0, 0, 1, 1, 1));
    g.faces.back().color.reset();
    PolylineSet edges;
    edges.polylines.push_back({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}});
    g.edges.push_back(edges);
    return g;
}

/// Placement i of a row of turned boxes, and its colour.
gp_Trsf PlacementOf(int i) {
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0.5, 0.5, 0), gp_Dir(0, 0, 1)), 0.3 * i);
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(1.6 * i, 0.4 * i, 0));
    return shift * turn;
}

InheritedColors ColorsOf(int i) {
    InheritedColors colors;
    colors.surface = RgbaColor{0.2f * i, 1.0f - 0.2f * i, 0.5f, 1.0f};
    colors.curve = RgbaColor{0.0f, 0.0f, 0.1f * i, 1.0f};
    return colors;
}

constexpr int thePlacements = 5;

PixelImage Draw(const std::shared_ptr<const RenderList>& list) {
    std::string error;
    auto renderer = OffscreenRenderer::Create(error);
    EXPECT_TRUE(renderer) << error;
    CameraModel camera;
    camera.SetView({3, -6, 5}, {4, 1, 0}, {0, 0, 1});
    camera.FitAll(list->bounds, 1.0);
    FrameSettings settings;
    settings.width = 96;
    settings.height = 96;
    settings.background = {1, 1, 1, 1};
    PixelImage image;
    EXPECT_TRUE(renderer && renderer->Render(list, camera, settings, image, error)) << error;
    return image;
}

TEST(Instancing, DrawsThePictureOfTheCopiedPlacements) {
    const NodeGeometry box = PlainBox();
    RenderListBuilder copies, instances;
    for (int i = 0; i < thePlacements; ++i) {
        copies.Add(box, PlacementOf(i), DrawStyle::ShadedWithEdges, ColorsOf(i));
        instances.AddInstance(box, PlacementOf(i), DrawStyle::ShadedWithEdges, ColorsOf(i));
    }
    const auto copied = std::make_shared<RenderList>(copies.Take());
    const auto instanced = std::make_shared<RenderList>(instances.Take());
    // One box's vertices, one range of faces and one of edges, each drawn
    // five times.
    EXPECT_EQ(instanced->triangleVertices.size(), copied->triangleVertices.size() / thePlacements);
    ASSERT_EQ(instanced->triangleRanges.size(), 1u);
    EXPECT_EQ(instanced->triangleRanges[0].instanceCount, unsigned(thePlacements));
    ASSERT_EQ(instanced->lineRanges.size(), 1u);
    EXPECT_EQ(instanced->lineRanges[0].instanceCount, unsigned(thePlacements));
    EXPECT_EQ(instanced->drawn.triangles, copied->drawn.triangles);
    EXPECT_EQ(instanced->drawn.segments, copied->drawn.segments);
    EXPECT_NEAR(instanced->bounds.min.x, copied->bounds.min.x, 1e-5);
    EXPECT_NEAR(instanced->bounds.max.y, copied->bounds.max.y, 1e-5);

    const PixelImage expected = Draw(copied);
    const PixelImage actual = Draw(instanced);
    const velmor::testing::PictureOnFailure keep(actual.bytes.data(), actual.width, actual.height,
                                                 actual.rowBytes, actual.Channels());
    ASSERT_EQ(actual.bytes.size(), expected.bytes.size());
    // Positions are placed in single precision on the GPU instead of double
    // on the CPU: a pixel on an edge may fall the other way.
    int differing = 0;
    for (std::uint32_t y = 0; y < actual.height; ++y) {
        for (std::uint32_t x = 0; x < actual.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(actual.Pixel(x, y)[c] - expected.Pixel(x, y)[c]) > 2) {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_LT(differing, 20) << "of " << actual.width * actual.height << " pixels";
}

TEST(Instancing, TranslucentPlacementsAreCopiedForSorting) {
    const NodeGeometry box = PlainBox();
    RenderListBuilder builder;
    InheritedColors glass;
    glass.surface = RgbaColor{0, 0, 1, 0.5f};
    builder.AddInstance(box, PlacementOf(0), DrawStyle::Shaded, glass);
    builder.AddInstance(box, PlacementOf(1), DrawStyle::Shaded, ColorsOf(1));
    builder.AddInstance(box, PlacementOf(2), DrawStyle::Shaded, glass);
    const RenderList list = builder.Take();
    EXPECT_EQ(list.translucentIndices.size(), 2u * 12u * 3u);
    ASSERT_EQ(list.triangleRanges.size(), 1u);
    EXPECT_EQ(list.triangleRanges[0].instanceCount, 1u);
    EXPECT_EQ(list.drawn.triangles, 36u);
}

TEST(Instancing, SetsWithColoursOfTheirOwnKeepThemInEveryPlacement) {
    NodeGeometry box;
    box.faces.push_back(MakeBox(0, 0, 0, 1, 1, 1, {1, 0, 0, 1}));
    RenderListBuilder builder;
    builder.AddInstance(box, PlacementOf(0), DrawStyle::Shaded, ColorsOf(1));
    builder.AddInstance(box, PlacementOf(1), DrawStyle::Shaded, ColorsOf(2));
    const RenderList list = builder.Take();
    ASSERT_EQ(list.instances.size(), 2u);
    for (const InstanceData& instance : list.instances) {
        EXPECT_EQ(instance.color[0], 255);
        EXPECT_EQ(instance.color[1], 255);
    }
    EXPECT_EQ(list.triangleVertices.front().color[0], 255);
    EXPECT_EQ(list.triangleVertices.front().color[1], 0);
}

} // namespace
} // namespace velmor::internal
