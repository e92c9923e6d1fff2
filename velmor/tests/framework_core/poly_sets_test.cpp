// Poly representations hold triangle, line and point sets; what each set
// carries per point is one value a point or none, and is checked on entry.
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/testsupport/ImageFiles.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using namespace velmor;

namespace {

// One triangle over three points; the index triple 0, 1, 2 names every point once, so per-point
// data given to this set must have exactly three entries.
ModelData_PolyTriangleSet Triangle() {
    return ModelData_PolyTriangleSet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
}

// Three points joined by two segments that share point 1, so the set has two segments but three
// points.
ModelData_PolyLineSet TwoSegments() {
    return ModelData_PolyLineSet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1}, {1, 2}});
}

TEST(CorePolySets, ARepresentationKeepsEachKindOfSetInOrder) {
    ModelData_PolyRepresentation poly(Base_PublicObject::initialized);
    poly.AddTriangleSet(Triangle());
    ModelData_PolyLineSet lines = TwoSegments();
    // Only this copy gets a colour, so the first line set reports a colour and the second, added
    // fresh at the next step, does not.
    lines.SetColor(ModelData_Color(0, 0, 1));
    poly.AddLineSet(lines);
    poly.AddLineSet(TwoSegments());
    poly.AddPointSet(ModelData_PolyPointSet({{5, 5, 5}}));

    EXPECT_EQ(poly.NumberOfTriangleSets(), 1u);
    ASSERT_EQ(poly.NumberOfLineSets(), 2u);
    EXPECT_TRUE(poly.LineSet(0).HasColor());
    EXPECT_FALSE(poly.LineSet(1).HasColor());
    EXPECT_EQ(poly.LineSet(1).NumberOfSegments(), 2u);
    ASSERT_EQ(poly.NumberOfPointSets(), 1u);
    EXPECT_EQ(poly.PointSet(0).NumberOfPoints(), 1u);
    // Indexes run from zero to one below the count; the count itself, here 2 for line sets and 1
    // for point sets, throws std::out_of_range.
    EXPECT_THROW(poly.LineSet(2), std::out_of_range);
    EXPECT_THROW(poly.PointSet(1), std::out_of_range);

    // A default-constructed representation is null: reading it gives zero counts, while changing
    // it throws std::logic_error, unlike the one built with Base_PublicObject::initialized above.
    const ModelData_PolyRepresentation null;
    EXPECT_EQ(null.NumberOfLineSets(), 0u);
    EXPECT_EQ(null.NumberOfPointSets(), 0u);
    ModelData_PolyRepresentation nullToChange;
    EXPECT_THROW(nullToChange.AddLineSet(TwoSegments()), std::logic_error);
}

TEST(CorePolySets, ATriangleSetCarriesTextureCoordinatesColoursAndATexture) {
    ModelData_PolyTriangleSet set = Triangle();
    EXPECT_FALSE(set.HasTextureCoordinates());
    EXPECT_FALSE(set.HasPointColors());
    EXPECT_FALSE(set.HasTexture());
    set.SetTextureCoordinates({{0, 0}, {1, 0}, {0, 1}});
    // Three colours for three points; the last has a fourth component, read back below as the
    // alpha 0.5.
    set.SetPointColors({{1, 0, 0}, {0, 1, 0}, {0, 0, 1, 0.5f}});
    const ModelData_Texture texture(testsupport::MakeFourColourPixMap());
    set.SetTexture(texture);
    EXPECT_EQ(set.TextureCoordinates()[1], ModelData_XY(1, 0));
    EXPECT_EQ(set.PointColors()[2].A(), 0.5f);
    EXPECT_TRUE(set.Texture().IsSame(texture));
    // A copy of the set shares the texture object.
    const ModelData_PolyTriangleSet copy = set;
    EXPECT_TRUE(copy.Texture().IsSame(texture));
    // Setting a null texture clears it, and an empty coordinate list likewise clears the texture
    // coordinates.
    set.SetTexture(ModelData_Texture());
    EXPECT_FALSE(set.HasTexture());
    set.SetTextureCoordinates({});
    EXPECT_FALSE(set.HasTextureCoordinates());
}

// Each row names a case and holds a change that must be refused; the name serves both as the
// printed value and as the test name.
struct RefusalRow {
    const char* name;
    std::function<void()> change;
};

std::ostream& operator<<(std::ostream& out, const RefusalRow& row) {
    return out << row.name;
}

class PolySetRefusals : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(PolySetRefusals, ThrowInvalidArgument) {
    EXPECT_THROW(GetParam().change(), std::invalid_argument);
}

const RefusalRow theRefusals[] = {
    {"TriangleNamesAMissingPoint",
     [] {
         // Index 1 names a point that does not exist, since only point 0 is given.
         ModelData_PolyTriangleSet({{0, 0, 0}}, {{0, 0, 1}});
     }},
    {"NormalsNotOnePerPoint",
     [] {
         // The third argument carries two normals for a single point.
         ModelData_PolyTriangleSet({{0, 0, 0}}, {}, {{0, 0, 1}, {0, 0, 1}});
     }},
    {"TextureCoordinatesNotOnePerPoint",
     [] {
         Triangle().SetTextureCoordinates({{0, 0}, {1, 1}});
     }},
    {"TextureCoordinateNotANumber",
     [] {
         Triangle().SetTextureCoordinates({{0, 0}, {NAN, 0}, {1, 1}});
     }},
    {"PointColoursNotOnePerPoint",
     [] {
         Triangle().SetPointColors({{1, 0, 0}});
     }},
    {"PointColourOutOfRange",
     [] {
         // The middle colour has a component of 2, which is refused, while the 1 and 0 components
         // around it are accepted.
         Triangle().SetPointColors({{1, 0, 0}, {2, 0, 0}, {0, 0, 0}});
     }},
    {"SegmentNamesAMissingPoint",
     [] {
         // Index 2 is past the two given points.
         ModelData_PolyLineSet({{0, 0, 0}, {1, 0, 0}}, {{0, 2}});
     }},
    {"LinePointColoursNotOnePerPoint",
     [] {
         TwoSegments().SetPointColors({{1, 0, 0}});
     }},
    {"PointSetColourNotANumber",
     [] {
         ModelData_PolyPointSet({{0, 0, 0}}).SetPointColors({{0, NAN, 0}});
     }},
};

// The name generator returns each row's name; Google Test requires such names to be letters,
// digits and underscores, which every row name here is.
INSTANTIATE_TEST_SUITE_P(Rows, PolySetRefusals, ::testing::ValuesIn(theRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
