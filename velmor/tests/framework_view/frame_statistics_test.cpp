// A viewport tells what its last picture drew, so that a caller can tell a
// picture of nothing from a picture of a model; mesh lines and points are
// drawn in every display mode; a scene too large to draw gives no picture
// and a reason, at once.
#include "ExpectedShading.hxx"
#include "PictureOnFailure.hxx"
#include "ViewTestSupport.hxx"

#include <velmor/ModelData_Appearance.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/ModelPrs_SceneImpl.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// The flattener's limits are internal; one test sets them directly.
#include "ModelPrs_SceneNodeImpl.hxx"
#include "SceneFlattener.hxx"

namespace velmor {
namespace {

using namespace velmor::testsupport;

// Wraps a mesh as the fine polygonal representation of a part named "Mesh", so the scene draws the
// mesh itself.
ModelData_Part MeshPart(const ModelData_PolyRepresentation& poly) {
    ModelData_Part part{Base_UTF16String("Mesh")};
    part.SetPolyRepresentation(ModelData_RM_FinePoly, poly);
    return part;
}

/// A polyline of three segments along the picture's diagonal, and its
/// closing segment back to the start, as one line set.
ModelData_PolyLineSet Zigzag() {
    // Four points and four segments: three zigzag sides plus the closing one. That is why the
    // MeshLines row counts 4 line segments.
    return ModelData_PolyLineSet({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}},
                                 {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
}

struct CountRow {
    const char* name;
    std::function<ModelData_Model()> model;
    ModelPrs_DisplayMode mode;
    ModelPrs_FrameStatistics expected;
};

std::ostream& operator<<(std::ostream& out, const CountRow& row) {
    return out << row.name;
}

class FrameStatistics : public ::testing::TestWithParam<CountRow> {};

TEST_P(FrameStatistics, CountWhatThePictureDrew) {
    ModelPrs_SceneNode root = testing::GraphBuilder::Build(GetParam().model());
    // The mode is set only on the root, and the rows expect every descendant to be drawn in it.
    root.SetDisplayMode(GetParam().mode);
    testing::GrabReport report;
    // Default render options. The report is filled with what was drawn and, when the map is null,
    // with the error.
    const ModelData_PixMap map = testing::Render(root, {}, &report);
    ASSERT_FALSE(map.IsNull()) << report.error;
    EXPECT_EQ(report.drawn.triangles, GetParam().expected.triangles);
    EXPECT_EQ(report.drawn.lineSegments, GetParam().expected.lineSegments);
    EXPECT_EQ(report.drawn.points, GetParam().expected.points);
    // Also checks that the all-zero rows report IsEmpty, since callers use it to tell a picture of
    // nothing from a model.
    EXPECT_EQ(report.drawn.IsEmpty(), GetParam().expected.IsEmpty());
}

// A box mesh has 2 triangles on each of its 6 sides, so 12. In wireframe each triangle's 3 sides
// are drawn, with no edges shared, giving 36. A B-rep box with boundaries adds its 12 edges.
const CountRow theCountRows[] = {
    {"EmptyModel", [] { return ModelData_Model(); }, ModelPrs_DM_Shaded, {0, 0, 0}},
    {"MeshBox", [] { return MakeModel({MakePolyPart("Box")}); }, ModelPrs_DM_Shaded, {12, 0, 0}},
    {"BRepBoxWithItsEdges",
     [] { return MakeModel({MakeBoxPart("Box")}); },
     ModelPrs_DM_ShadedWithBoundaries,
     {12, 12, 0}},
    {"MeshBoxInWireframeIsItsTriangleOutlines",
     [] { return MakeModel({MakePolyPart("Box")}); },
     ModelPrs_DM_Wireframe,
     {0, 36, 0}},
    {"EveryPlacementCounts",
     [] {
         // One box part placed three times counts each placement: 3 x 12 = 36.
         return MakeModel({MakeAssembly(
             "Three", {MakePolyPart("Box"), MakePolyPart("Box"), MakePolyPart("Box")})});
     },
     ModelPrs_DM_Shaded,
     {36, 0, 0}},
    {"AManyTimesPlacedBoxCountsEachTime",
     [] {
         const ModelData_Part box = MakePolyPart("Box");
         // One part placed 100 times: 100 x 12 = 1200.
         return MakeModel(
             {MakeAssembly("Many", std::vector<ModelData_SceneGraphElement>(100, box))});
     },
     ModelPrs_DM_Shaded,
     {1200, 0, 0}},
    {"FullyTransparentPartDrawsNothing",
     [] {
         ModelData_Part box = MakePolyPart("Box");
         // At alpha 0 nothing is drawn and nothing is counted, not even as translucent.
         box.SetAppearance(ModelData_Appearance(ModelData_Color(1, 0, 0, 0)));
         return MakeModel({box});
     },
     ModelPrs_DM_Shaded,
     {0, 0, 0}},
    {"TrianglesWithoutAreaDrawNothing",
     [] {
         // Both triangles have no area. The first joins three points on one line, (0,0,0), (1,1,1)
         // and (2,2,2). The second names point 3 three times. So 0 triangles are counted.
         return MakeModel({MeshPart(ModelData_PolyRepresentation(ModelData_PolyTriangleSet(
             {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}, {{0, 1, 2}, {3, 3, 3}})))});
     },
     ModelPrs_DM_Shaded,
     {0, 0, 0}},
    {"MeshLinesInShadedMode",
     [] {
         ModelData_PolyRepresentation poly(Base_PublicObject::initialized);
         poly.AddLineSet(Zigzag());
         // The mesh has lines only and is shown in shaded mode, yet its 4 segments are still
         // drawn.
         return MakeModel({MeshPart(poly)});
     },
     ModelPrs_DM_Shaded,
     {0, 4, 0}},
    {"MeshPoints",
     [] {
         ModelData_PolyRepresentation poly(Base_PublicObject::initialized);
         poly.AddPointSet(ModelData_PolyPointSet({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}}));
         // Three points drawn in wireframe mode count as 3 points.
         return MakeModel({MeshPart(poly)});
     },
     ModelPrs_DM_Wireframe,
     {0, 0, 3}},
};

// Each row's name becomes its test name, so names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Rows, FrameStatistics, ::testing::ValuesIn(theCountRows),
                         [](const auto& info) { return std::string(info.param.name); });

/// Top view of (0, 0)-(10, 10), orthographic, white background.
ModelData_PixMap TopView(const ModelData_Model& model) {
    testing::RenderOptions options;
    options.projection = ModelPrs_CPT_Orthographic;
    // Same top view as the colour tests: the eye above (5, 5), looking down -Z, with +Y up.
    options.location = ModelData_Point(5, 5, 100);
    options.target = ModelData_Point(5, 5, 0);
    options.up = ModelData_Direction(0, 1, 0);
    return testing::Render(testing::GraphBuilder::Build(model), options);
}

bool IsBackground(const std::array<int, 4>& px) {
    // Pure white is the background. Alpha is ignored.
    return px[0] == 255 && px[1] == 255 && px[2] == 255;
}

TEST(MeshLines, AreDrawnInTheirColourOrTheInheritedCurveColour) {
    ModelData_PolyRepresentation poly(Base_PublicObject::initialized);
    ModelData_PolyLineSet own = Zigzag();
    // This set carries its own blue, so it does not take the part's curve colour.
    own.SetColor(ModelData_Color(0, 0, 1));
    poly.AddLineSet(own);
    // This set has no colour, so it should take the red curve colour set on the part below.
    ModelData_PolyLineSet inheriting({{0, 5, 0}, {10, 5, 0}},
                                     {{0, 1}}); // across the middle, left to right
    poly.AddLineSet(inheriting);
    ModelData_Part part = MeshPart(poly);
    ModelData_Appearance appearance(Base_PublicObject::initialized);
    appearance.SetCurveColor(ModelData_Color(1, 0, 0));
    part.SetAppearance(appearance);

    const ModelData_PixMap map = TopView(MakeModel({part}));
    ASSERT_FALSE(map.IsNull());
    const testing::PictureOnFailure keep(map);
    int blue = 0, red = 0;
    for (std::uint32_t y = 0; y < map.Height(); ++y) {
        for (std::uint32_t x = 0; x < map.Width(); ++x) {
            const std::array<int, 4> px = testing::PixelAt(map, x, y);
            // A pixel counts only if it is strongly blue or strongly red. Anti-aliased and mixed
            // pixels fall in neither count.
            blue += px[2] > 200 && px[0] < 60 ? 1 : 0;
            red += px[0] > 200 && px[2] < 60 ? 1 : 0;
        }
    }
    // The zigzag's four sides are some 200 pixels long, the middle line 58.
    EXPECT_GT(blue, 150);
    // The red line crosses the blue zigzag and shares pixels with it, so the bound sits well under
    // the line's 58 pixels.
    EXPECT_GT(red, 40);
}

TEST(MeshPoints, AreDotsOfAFewPixels) {
    ModelData_PolyRepresentation poly(Base_PublicObject::initialized);
    ModelData_PolyPointSet points({{0, 0, 0}, {10, 10, 0}, {5, 5, 0}});
    // One colour per point: the two corners are red and the middle point is blue.
    points.SetPointColors({{1, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    poly.AddPointSet(points);
    const ModelData_PixMap map = TopView(MakeModel({MeshPart(poly)}));
    ASSERT_FALSE(map.IsNull());
    const testing::PictureOnFailure keep(map);
    int dotPixels = 0;
    for (std::uint32_t y = 0; y < map.Height(); ++y) {
        for (std::uint32_t x = 0; x < map.Width(); ++x) {
            dotPixels += IsBackground(testing::PixelAt(map, x, y)) ? 0 : 1;
        }
    }
    const std::array<int, 4> centre = testing::PixelAt(map, 32, 32);
    // The middle pixel must be the blue point at (5, 5): low red, high blue.
    EXPECT_LT(centre[0], 60);
    EXPECT_GT(centre[2], 200);
    // Three dots together cover 12 to 48 non-background pixels, that is 4 to 16 per dot on
    // average.
    EXPECT_GE(dotPixels, 3 * 4);
    EXPECT_LE(dotPixels, 3 * 16);
}

/// A chain of `levels` nodes, each holding the next twice, ending in one
/// box: 2^levels placements of the box in a graph of levels + 1 nodes.
ModelPrs_SceneNode DoublingChain(int levels, const ModelData_Part& part) {
    ModelPrs_SceneNodeFactory factory;
    // The part node holds its first representation. Each pass of the loop wraps the current node
    // twice in a new parent, so 3 levels give 8 placements.
    ModelPrs_SceneNode node = factory.CreateNode(part);
    node.AddChildNode(factory.CreateNode(part.Representations().front()));
    for (int i = 0; i < levels; ++i) {
        ModelPrs_SceneNode parent(Base_PublicObject::initialized);
        // The same node is added twice, so the graph stays a chain while the number of paths
        // doubles at each level.
        parent.AddChildNode(node);
        parent.AddChildNode(node);
        node = parent;
    }
    return node;
}

/// A flat square grid of side x side cells, two triangles a cell.
ModelData_Part GridPart(std::uint32_t side) {
    std::vector<ModelData_Point> points;
    std::vector<ModelData_PolyTriangleSet::Triangle> triangles;
    // (side + 1)^2 points in rows, point (i, j) at index j * (side + 1) + i.
    for (std::uint32_t j = 0; j <= side; ++j) {
        for (std::uint32_t i = 0; i <= side; ++i) {
            points.emplace_back(i, j, 0);
        }
    }
    for (std::uint32_t j = 0; j < side; ++j) {
        for (std::uint32_t i = 0; i < side; ++i) {
            const std::uint32_t a = j * (side + 1) + i;
            // For side = 2 and cell (0, 0), a = 0: the triangles are {0, 1, 4} and {0, 4, 3}. a +
            // 1 is the right neighbour, a + side + 1 the point above and a + side + 2 the
            // diagonal. That makes 2 * side^2 triangles in all.
            triangles.push_back({a, a + 1, a + side + 2});
            triangles.push_back({a, a + side + 2, a + side + 1});
        }
    }
    return MeshPart(ModelData_PolyRepresentation(
        ModelData_PolyTriangleSet(std::move(points), std::move(triangles))));
}

/// Triangles an updated scene of root draws.
std::uint64_t PreparedTriangles(const ModelPrs_SceneNode& root) {
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    scene.AddRoot(root);
    Base_ProgressStatus status;
    // A failed update is reported with its reason. With nothing prepared the count is 0.
    EXPECT_TRUE(scene.Update(status)) << scene.Impl()->UpdateError();
    return scene.Impl()->Prepared() ? scene.Impl()->Prepared()->drawn.triangles : 0;
}

TEST(PlacementCounts, FollowNodesSharedUnsharedAndHeldOutsideTheScene) {
    ModelPrs_SceneNodeFactory factory;
    const ModelData_Part box = MakePolyPart("Box");
    const ModelPrs_SceneNode shared = factory.CreateNode(box.Representations().front());
    ModelPrs_SceneNode root(Base_PublicObject::initialized);
    ModelPrs_SceneNode left(Base_PublicObject::initialized);
    ModelPrs_SceneNode right(Base_PublicObject::initialized);
    root.AddChildNode(left);
    root.AddChildNode(right);
    left.AddChildNode(shared);
    right.AddChildNode(shared);
    right.AddChildNode(shared); // listed twice: drawn twice there
    // shared is reached once through left and twice through right: 3 placements of 12 triangles.
    EXPECT_EQ(PreparedTriangles(root), 3u * 12u);

    // After the removal only left's path remains: 12.
    right.RemoveChildNode(shared); // both listings go
    EXPECT_EQ(PreparedTriangles(root), 12u);

    {
        // A parent outside the scene does not add paths inside it.
        ModelPrs_SceneNode elsewhere(Base_PublicObject::initialized);
        // elsewhere holds shared and left but is not in the scene, so the count stays 12.
        elsewhere.AddChildNode(shared);
        elsewhere.AddChildNode(left);
        EXPECT_EQ(PreparedTriangles(root), 12u);
    }
    // Nor does one that is gone; a root drawn once more below another root
    // is drawn on both paths.
    EXPECT_EQ(PreparedTriangles(root), 12u);
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    scene.AddRoot(root);
    // left is drawn as a root of its own and again below root: 2 x 12.
    scene.AddRoot(left);
    Base_ProgressStatus status;
    ASSERT_TRUE(scene.Update(status));
    EXPECT_EQ(scene.Impl()->Prepared()->drawn.triangles, 2u * 12u);
}

TEST(TooLargeToDraw, ASceneOfTooManyPlacementsFailsAtOnceWithTheReason) {
    // 2^40 placements of a box from 42 nodes: counted, not walked. A walk
    // along every path visits the chain's 2^40 - 1 nodes and the part's and
    // its representation's 2^40 each.
    testing::GrabReport report;
    const ModelData_PixMap map =
        testing::Render(DoublingChain(40, MakePolyPart("Box")), {}, &report);
    EXPECT_TRUE(map.IsNull());
    // The expected count is computed in 64 bits, since a shift by 40 would overflow a 32-bit int.
    const std::uint64_t visits = 3 * (std::uint64_t(1) << 40) - 1;
    EXPECT_EQ(report.error, "the model is too large to draw: its scene has " +
                                std::to_string(visits) +
                                " placed elements, more than the 16777216 a picture is drawn with");
    EXPECT_TRUE(report.drawn.IsEmpty());
}

TEST(TooLargeToDraw, MoreTrianglesThanThePictureIsDrawnWithFailAtTheGrab) {
    // 2^8 placements of 2 x 256^2 triangles: 33554432, more than 16 a pixel
    // and than the least budget (16777216). Drawn as instances, they take
    // little memory.
    testing::GrabReport report;
    // 2^8 = 256 placements, each of 2 x 256^2 = 131072 triangles: 256 x 131072 = 33554432.
    const ModelData_PixMap map = testing::Render(DoublingChain(8, GridPart(256)), {}, &report);
    EXPECT_TRUE(map.IsNull());
    EXPECT_EQ(report.error, "the model is too large to draw: it has 33554432 triangles to draw, "
                            "more than the 16777216 a picture of 64 x 64 pixels is drawn with");
}

TEST(TooLargeToDraw, AListLargerThanTheMemoryLeftIsNotBuilt) {
    const ModelPrs_SceneNode root = testing::GraphBuilder::Build(
        MakeModel({MakeAssembly("Two", {MakePolyPart("Box"), MakePolyPart("Box")})}));
    internal::FlattenLimits limits;
    // The two boxes have 24 triangles. Their estimated size, about 4.5 KiB, is above the 1000
    // bytes allowed here.
    limits.memoryBytes = 1000;
    internal::RenderList list;
    std::string reason;
    EXPECT_EQ(internal::FlattenScene(
                  {root}, [](std::size_t, std::size_t) { return true; }, limits, list, reason),
              internal::FlattenResult::Refused);
    EXPECT_EQ(reason, "the model is too large to draw: its 24 triangles and lines would take "
                      "about 4.5 KiB, more than the 1000 bytes of memory available");
    // A refused list is left empty, with nothing partly built.
    EXPECT_TRUE(list.IsEmpty());
}

TEST(TooLargeToDraw, TheNextSceneThatFitsDrawsAgain) {
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    const ModelPrs_SceneNode tooLarge = DoublingChain(40, MakePolyPart("Box"));
    scene.AddRoot(tooLarge);
    Base_ProgressStatus status;
    // The update fails at once and records why.
    EXPECT_FALSE(scene.Update(status));
    EXPECT_FALSE(scene.Impl()->UpdateError().empty());
    // With the large root removed and one box added, the next update succeeds and the error is
    // cleared. A failure does not stick to the scene.
    scene.RemoveRoot(tooLarge);
    scene.AddRoot(testing::GraphBuilder::Build(MakeModel({MakePolyPart("Box")})));
    EXPECT_TRUE(scene.Update(status));
    EXPECT_TRUE(scene.Impl()->UpdateError().empty());
    ModelPrs_OffscreenViewPort viewport;
    viewport.Resize(16, 16);
    viewport.AttachToScene(scene);
    // FitAll brings the box into the 16 x 16 view before the grab. The grab counts the box's 12
    // triangles.
    viewport.FitAll();
    EXPECT_FALSE(viewport.GrabToPixMap().IsNull()) << viewport.Impl()->LastError();
    EXPECT_EQ(viewport.Impl()->LastFrameStatistics().triangles, 12u);
}

} // namespace
} // namespace velmor
