/*
 * Checks RenderListBuilder by filling a NodeGeometry, passing it to Add with a placement and a
 * DrawStyle, and then reading the RenderList that Take returns. A parameterized table checks which
 * buffers each style fills from the same box. The other tests check that a mesh without edges is
 * outlined in wireframe, that flat faces get axis normals, and that smooth faces are transformed
 * and sorted by translucency. They also check that a bad index throws and that Take leaves the
 * builder empty.
 */
#include "RenderListBuilder.hxx"
#include "RendererFixtures.hxx"

#include <gtest/gtest.h>

#include <ostream>

#include <gp_Ax1.hxx>

namespace velmor::internal {
namespace {

using testing::MakeBox;

// The fixture box comes with one edge polyline of three points, which is two segments or 4 line
// vertices, and one free line, which is one segment or 2 line vertices. The style table below
// counts these.
NodeGeometry BoxWithEdgesAndLines() {
    NodeGeometry g;
    g.faces.push_back(MakeBox(0, 0, 0, 1, 1, 1));
    PolylineSet edges;
    edges.polylines.push_back({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}); // two segments
    g.edges.push_back(edges);
    PolylineSet lines;
    lines.polylines.push_back({{0, 0, 2}, {1, 0, 2}}); // one segment
    g.lines.push_back(lines);
    return g;
}

// One table row: a style and the sizes it should give for triangleIndices and lineVertices.
struct StyleCase {
    const char* name;
    DrawStyle style;
    size_t triangleIndices;
    size_t lineVertices;
};

// Gives gtest the row's name to print in failure messages.
std::ostream& operator<<(std::ostream& out, const StyleCase& c) {
    return out << c.name;
}

class RenderListBuilderStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(RenderListBuilderStyles, DrawsWhatTheStyleAsksFor) {
    RenderListBuilder builder;
    builder.Add(BoxWithEdgesAndLines(), gp_Trsf(), GetParam().style);
    const RenderList list = builder.Take();
    EXPECT_EQ(list.triangleIndices.size(), GetParam().triangleIndices);
    EXPECT_EQ(list.lineVertices.size(), GetParam().lineVertices);
}

// Shaded gives 36 indices for the 12 box triangles and 2 line vertices, which come from the free
// line only. ShadedWithEdges adds the two edge segments, giving 4 + 2 = 6. Wireframe drops the
// triangles but keeps the same 6, so the edges stand in for triangle outlines.
INSTANTIATE_TEST_SUITE_P(Cases, RenderListBuilderStyles,
                         ::testing::Values(StyleCase{"Shaded", DrawStyle::Shaded, 36, 2},
                                           StyleCase{"ShadedWithEdges", DrawStyle::ShadedWithEdges,
                                                     36, 6},
                                           StyleCase{"Wireframe", DrawStyle::Wireframe, 0, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no edges, wireframe falls back to drawing the triangles themselves.
TEST(RenderListBuilder, WireframeOfAMeshWithoutEdgesOutlinesItsTriangles) {
    NodeGeometry g;
    g.faces.push_back(MakeBox(0, 0, 0, 1, 1, 1));
    RenderListBuilder builder;
    builder.Add(g, gp_Trsf(), DrawStyle::Wireframe);
    // 12 triangles × 3 sides × 2 vertices a segment = 72, so sides shared by two triangles are
    // drawn once for each.
    EXPECT_EQ(builder.Take().lineVertices.size(), 12u * 3u * 2u);
}

TEST(RenderListBuilder, FlatFacesGetOneUnitNormalPerTriangle) {
    NodeGeometry g;
    g.faces.push_back(MakeBox(0, 0, 0, 2, 2, 2));
    RenderListBuilder builder;
    builder.Add(g, gp_Trsf(), DrawStyle::Shaded);
    const RenderList list = builder.Take();
    // 36 vertices for 12 triangles means flat faces share no vertices, so each corner can carry
    // its own triangle's normal.
    ASSERT_EQ(list.triangleVertices.size(), 36u);
    for (const ShadedVertex& v : list.triangleVertices) {
        const double len = Vec3{v.normal[0], v.normal[1], v.normal[2]}.Length();
        EXPECT_NEAR(len, 1.0, 1e-6);
        // Box faces are axis-aligned: exactly one component is non-zero.
        int nonZero = 0;
        for (float c : v.normal) {
            nonZero += std::abs(c) > 1e-6f ? 1 : 0;
        }
        EXPECT_EQ(nonZero, 1);
    }
}

// Three points used by two triangles stay three vertices. A quarter turn about x, followed by a
// shift of 10 along x, moves point (0,1,0) to (10,0,1) and its normal (0,0,1) to (0,-1,0).
TEST(RenderListBuilder, SmoothFacesShareVerticesAndRotateNormalsWithThePlacement) {
    TriangleSet tri;
    tri.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    tri.triangles = {{0, 1, 2}, {2, 1, 0}};
    tri.pointColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    NodeGeometry g;
    g.faces.push_back(tri);

    gp_Trsf placement;
    placement.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), M_PI / 2); // z -> -y
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(10, 0, 0));
    RenderListBuilder builder;
    builder.Add(g, shift * placement, DrawStyle::Shaded);
    const RenderList list = builder.Take();

    // Alpha 0.5 in the third corner makes both triangles translucent. Their indices all go to
    // translucentIndices and none go to triangleIndices.
    ASSERT_EQ(list.triangleVertices.size(), 3u);
    // A translucent corner makes the whole triangle translucent.
    EXPECT_TRUE(list.triangleIndices.empty());
    EXPECT_EQ(list.translucentIndices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 0}));
    const ShadedVertex& v = list.triangleVertices[2];
    EXPECT_NEAR(v.position[0], 10.0f, 1e-5);
    EXPECT_NEAR(v.position[2], 1.0f, 1e-5); // y went to z
    EXPECT_NEAR(v.normal[1], -1.0f, 1e-5);
    // Colours become bytes: 1.0 gives 255, and 0.5 × 255 = 127.5 rounds to 128.
    EXPECT_EQ(v.color[2], 255);
    EXPECT_EQ(v.color[3], 128);
    // Bounds are taken after placement, so the unit triangle spans x from 10 to 11.
    EXPECT_NEAR(list.bounds.min.x, 10.0, 1e-9);
    EXPECT_NEAR(list.bounds.max.x, 11.0, 1e-9);
}

// Index 3 points past the three points given, and Add reports this by throwing std::out_of_range.
TEST(RenderListBuilder, RejectsATriangleThatRefersToAMissingPoint) {
    TriangleSet tri;
    tri.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.triangles = {{0, 1, 3}};
    NodeGeometry g;
    g.faces.push_back(tri);
    RenderListBuilder builder;
    EXPECT_THROW(builder.Add(g, gp_Trsf(), DrawStyle::Shaded), std::out_of_range);
}

// Take hands the built list over and starts the builder again, so a second Take is empty with void
// bounds.
TEST(RenderListBuilder, TakeStartsOverEmpty) {
    RenderListBuilder builder;
    builder.Add(BoxWithEdgesAndLines(), gp_Trsf(), DrawStyle::Shaded);
    EXPECT_FALSE(builder.Take().IsEmpty());
    const RenderList second = builder.Take();
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_TRUE(second.bounds.isVoid);
}

} // namespace
} // namespace velmor::internal
