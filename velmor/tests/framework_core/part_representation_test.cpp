/*
 * Covers how a part stores its representations: one B-rep slot, poly slots keyed by a single-slot
 * mask, and poly representations added with no mask. Accept hands them to a RepresentationVisitor
 * in insertion order regardless of kind. A representation registered under two masks is listed
 * once. Replacing a slot keeps its place in that order, and setting a null handle removes it.
 * Masks that do not name exactly one poly slot are refused on set but read back as null.
 */
#include <velmor/ModelData_Part.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace velmor;

namespace {
// Names the representations in the order a visitor receives them.
struct OrderVisitor : ModelData_Part::RepresentationVisitor {
    // Records each representation as its kind and name, in the order Accept delivers them.
    std::vector<std::string> seen;
    void operator()(const ModelData_PolyRepresentation& r) override {
        seen.push_back("poly " + r.Name().ToUTF8());
    }
    void operator()(const ModelData_BRepRepresentation& r) override {
        seen.push_back("brep " + r.Name().ToUTF8());
    }
};

// MakeBoxPoly takes the name directly, while the B-rep box is named after construction.
ModelData_PolyRepresentation Poly(const char* name) {
    return testsupport::MakeBoxPoly(1, 1, 1, name);
}

ModelData_BRepRepresentation BRep(const char* name) {
    ModelData_BRepRepresentation brep = testsupport::MakeBoxBRep(1, 1, 1);
    brep.SetName(Base_UTF16String(name));
    return brep;
}

std::vector<std::string> Order(const ModelData_Part& part) {
    OrderVisitor visitor;
    part.Accept(visitor);
    return visitor.seen;
}
} // namespace

TEST(CorePartRepresentations, RegisteredUnderTheirMasksAndVisitedInInsertionOrder) {
    ModelData_Part part{Base_UTF16String("p")};
    const ModelData_PolyRepresentation coarse = Poly("coarse");
    const ModelData_PolyRepresentation loose = Poly("loose");
    part.SetPolyRepresentation(ModelData_RM_CoarsePoly, coarse);
    part.AddPolyRepresentation(loose);
    part.SetBRepRepresentation(BRep("exact"));
    part.SetPolyRepresentation(ModelData_RM_FinePoly, Poly("fine"));

    // The fine poly was set last, so it comes last even though its mask is a finer slot than
    // coarse.
    EXPECT_EQ(Order(part),
              (std::vector<std::string>{"poly coarse", "poly loose", "brep exact", "poly fine"}));
    EXPECT_TRUE(part.PolyRepresentation(ModelData_RM_CoarsePoly).IsSame(coarse));
    // Medium was never set, so its slot reads null.
    EXPECT_TRUE(part.PolyRepresentation(ModelData_RM_MediumPoly).IsNull());
    EXPECT_EQ(part.PolyRepresentation(ModelData_RM_FinePoly).Name(), Base_UTF16String("fine"));
    // Masks that are not one poly slot name nothing.
    EXPECT_TRUE(part.PolyRepresentation(ModelData_RM_BRep).IsNull());
    EXPECT_TRUE(part.PolyRepresentation(ModelData_RM_Any).IsNull());
    // The loose one is listed but registered under no mask.
    for (auto mask : {ModelData_RM_FinePoly, ModelData_RM_MediumPoly, ModelData_RM_CoarsePoly}) {
        EXPECT_FALSE(part.PolyRepresentation(mask).IsSame(loose));
    }
}

TEST(CorePartRepresentations, ReplacingKeepsThePlaceAndNullRemoves) {
    ModelData_Part part{Base_UTF16String("p")};
    part.SetPolyRepresentation(ModelData_RM_FinePoly, Poly("a"));
    part.SetBRepRepresentation(BRep("b"));
    part.SetPolyRepresentation(ModelData_RM_MediumPoly, Poly("c"));

    // Replacing fine and the B-rep keeps them first and second instead of moving them after c.
    part.SetPolyRepresentation(ModelData_RM_FinePoly, Poly("a2"));
    part.SetBRepRepresentation(BRep("b2"));
    EXPECT_EQ(Order(part), (std::vector<std::string>{"poly a2", "brep b2", "poly c"}));

    part.SetBRepRepresentation(part.BRepRepresentation()); // same object: no change
    EXPECT_EQ(Order(part), (std::vector<std::string>{"poly a2", "brep b2", "poly c"}));

    part.SetBRepRepresentation(ModelData_BRepRepresentation());
    // Setting a null handle removes the slot's representation from the listing.
    part.SetPolyRepresentation(ModelData_RM_FinePoly, ModelData_PolyRepresentation());
    EXPECT_EQ(Order(part), (std::vector<std::string>{"poly c"}));
    EXPECT_TRUE(part.BRepRepresentation().IsNull());
}

TEST(CorePartRepresentations, OnePolyUnderTwoMasksIsListedOnce) {
    ModelData_Part part{Base_UTF16String("p")};
    const ModelData_PolyRepresentation shared = Poly("shared");
    part.SetPolyRepresentation(ModelData_RM_FinePoly, shared);
    // Registering the same object under medium adds no second listing.
    part.SetPolyRepresentation(ModelData_RM_MediumPoly, shared);
    EXPECT_EQ(Order(part), (std::vector<std::string>{"poly shared"}));
    part.SetPolyRepresentation(ModelData_RM_FinePoly, ModelData_PolyRepresentation());
    EXPECT_EQ(Order(part), (std::vector<std::string>{"poly shared"})); // still under 0x20
}

struct MaskRow {
    const char* name;
    int mask;
};

// Lets gtest print a row by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const MaskRow& row) {
    return out << row.name;
}

class PolyRepresentationMask : public ::testing::TestWithParam<MaskRow> {};

// None, BRep, FineAndMedium, Any and Unknown each fail to name exactly one poly slot, so the
// setter throws and nothing is stored.
TEST_P(PolyRepresentationMask, ThatIsNotOnePolySlotIsRefused) {
    ModelData_Part part{Base_UTF16String("p")};
    EXPECT_THROW(part.SetPolyRepresentation(
                     static_cast<ModelData_RepresentationMask>(GetParam().mask), Poly("x")),
                 std::invalid_argument);
    EXPECT_TRUE(part.Representations().empty());
}

// The generator turns each row's name into the test name, which gtest requires to be alphanumeric
// and unique.
INSTANTIATE_TEST_SUITE_P(Rows, PolyRepresentationMask,
                         ::testing::Values(MaskRow{"None", 0}, MaskRow{"BRep", 0x01},
                                           MaskRow{"FineAndMedium", 0x30}, MaskRow{"Any", 0x71},
                                           MaskRow{"Unknown", 0x80}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CorePartRepresentations, ANullPolyRepresentationIsNotAdded) {
    ModelData_Part part{Base_UTF16String("p")};
    // A null handle passed to SetPolyRepresentation removes, but passed to AddPolyRepresentation
    // it is an error.
    EXPECT_THROW(part.AddPolyRepresentation(ModelData_PolyRepresentation()), std::invalid_argument);
}

TEST(CorePartRepresentations, KindsAndCastsAgree) {
    const ModelData_BRepRepresentation brep = BRep("b");
    // The generic handle points at the same object, so its kind queries and casts reflect the
    // B-rep.
    const ModelData_Representation generic = brep;
    EXPECT_TRUE(generic.IsBRep());
    EXPECT_FALSE(generic.IsPoly());
    EXPECT_TRUE(ModelData_BRepRepresentation::Cast(generic).IsSame(brep));
    EXPECT_TRUE(ModelData_PolyRepresentation::Cast(generic).IsNull());
    EXPECT_EQ(brep.NumberOfBodies(), 1u);
    EXPECT_FALSE(brep.Get().First().Shape().IsNull());
    // With one body, ToShape gives that body's own shape.
    EXPECT_TRUE(brep.ToShape().IsSame(brep.Get().Element(0).Shape()));
    EXPECT_THROW(brep.Get().Element(1), std::out_of_range);

    // An initialized B-rep with no bodies has a null shape, and two bodies combine into a
    // compound.
    ModelData_BRepRepresentation two(Base_PublicObject::initialized);
    EXPECT_TRUE(two.ToShape().IsNull());
    two.AddBody(ModelData_Body(testsupport::MakeBoxShape(1, 2, 3)));
    two.AddBody(ModelData_Body(testsupport::MakeBoxShape(3, 2, 1)));
    EXPECT_EQ(two.ToShape().ShapeType(), TopAbs_COMPOUND);

    const ModelData_PolyRepresentation poly = Poly("p");
    ASSERT_EQ(poly.NumberOfTriangleSets(), 1u);
    // A box poly holds one triangle set of 12 triangles, two per face.
    EXPECT_EQ(poly.TriangleSet(0).NumberOfTriangles(), 12u);
    EXPECT_FALSE(poly.TriangleSet(0).HasColor());
    // The set carries a colour only when the builder is given one.
    EXPECT_TRUE(
        testsupport::MakeBoxPoly(1, 1, 1, ModelData_Color(1, 0, 0)).TriangleSet(0).HasColor());
}
