// Colours of model elements, bodies and faces reach the picture: the nearest
// colour wins, instances override the part they place, translucent faces
// blend over what lies behind them, and the default colour fills the rest.
#include "ExpectedShading.hxx"
#include "PictureOnFailure.hxx"
#include "ViewTestSupport.hxx"

#include <velmor/ModelData_Appearance.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace velmor {
namespace {

using namespace velmor::testsupport;
using testing::Blend;
using testing::PixelAt;
using testing::Render;
using testing::RenderOptions;

using testing::Rgb;

const ModelData_Color Red(1, 0, 0);
const ModelData_Color Green(0, 1, 0);
const ModelData_Color Blue(0, 0, 1);
const ModelData_Color Yellow(1, 1, 0);
const Rgb White{1, 1, 1};
// The colour a face gets when nothing on its path sets one. Rows compare against its lit shade,
// like any other colour.
const Rgb DefaultFace = testing::DefaultFaceRgb();

Rgb Lit(const Rgb& color) {
    // Expected pixels are the lit shade of a colour, worked out by ShadedSquareOn, not the raw
    // colour, so rows stay correct under the renderer's lighting.
    return testing::ShadedSquareOn(color);
}
Rgb Lit(const ModelData_Color& color) {
    return Lit(Rgb{color.R(), color.G(), color.B()});
}

/// Top view, orthographic, white background: the pixel in the middle of
/// the picture shows the top faces of what lies at the centre.
ModelData_PixMap TopView(const ModelData_Model& model) {
    RenderOptions options;
    options.projection = ModelPrs_CPT_Orthographic;
    // The eye stands above (5, 5) and looks down -Z, with +Y up on screen, so the middle pixel
    // shows whatever top face lies under the point (5, 5).
    options.location = ModelData_Point(5, 5, 100);
    options.target = ModelData_Point(5, 5, 0);
    options.up = ModelData_Direction(0, 1, 0);
    return Render(testing::GraphBuilder::Build(model), options);
}

ModelData_Part BoxPart(double size = 10) {
    return MakeBoxPart("Box", size, size, size);
}

/// The box part's face that looks up (+Z).
TopoDS_Face TopFace(const ModelData_Part& part) {
    // Returns the first face whose vertices all lie at Z = 10, the top of a default BoxPart. For a
    // box of another size no face matches and a null face comes back.
    const TopoDS_Shape shape = part.BRepRepresentation().ToShape();
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face face = TopoDS::Face(it.Current());
        TopExp_Explorer vertex(face, TopAbs_VERTEX);
        bool allTop = true;
        for (; vertex.More(); vertex.Next()) {
            // allTop stays true only while every vertex so far is within 1e-9 of Z = 10, so a
            // single lower vertex rejects the face.
            allTop = allTop &&
                     std::abs(BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())).Z() - 10.0) < 1e-9;
        }
        if (allTop) {
            return face;
        }
    }
    return TopoDS_Face();
}

/// The part placed once by an instance inside an assembly.
struct Placed {
    ModelData_Assembly assembly;
    ModelData_Instance instance;
    ModelData_Part part;
};

Placed PlaceOnce(const ModelData_Part& part) {
    // The instance member starts empty and is set from AddInstance on the assembly member. The
    // placement is the identity transform, so the part stays where it was built.
    Placed placed{ModelData_Assembly(Base_UTF16String("Assembly")), ModelData_Instance(), part};
    placed.instance = placed.assembly.AddInstance(part, gp_Trsf(), Base_UTF16String("Instance"));
    return placed;
}

struct ColorRow {
    const char* name;
    // Each row holds a factory rather than a model, so a fresh model is built whenever its test
    // runs.
    std::function<ModelData_Model()> model;
    Rgb expected;
};

// Gives gtest the row's name to print in messages, instead of a dump of the row's bytes.
std::ostream& operator<<(std::ostream& out, const ColorRow& row) {
    return out << row.name;
}

class NearestColorWins : public ::testing::TestWithParam<ColorRow> {};

TEST_P(NearestColorWins, AtTheCentreOfTheTopFace) {
    const ModelData_PixMap map = TopView(GetParam().model());
    ASSERT_FALSE(map.IsNull());
    const testing::PictureOnFailure keep(map);
    // (32, 32) is the middle of a 64 x 64 picture, the point (5, 5) in TopView.
    const std::array<int, 4> px = PixelAt(map, 32, 32);
    for (int c = 0; c < 3; ++c) {
        // Each of R, G and B must be within 3 of the expected 0..1 value times 255. Alpha, px[3],
        // is not checked.
        EXPECT_NEAR(px[c], GetParam().expected[c] * 255.0, 3.0) << "channel " << c;
    }
}

// Rows run from no colour at all, through assembly, part, instance, body and face, to
// translucency. Each row sets a nearer source over a farther one and expects the nearer to show.
const ColorRow theColorRows[] = {
    {"NoColourGivesTheDefault", [] { return MakeModel({BoxPart()}); }, Lit(DefaultFace)},
    {"PartColour",
     [] {
         ModelData_Part part = BoxPart();
         part.SetAppearance(ModelData_Appearance(Red));
         return MakeModel({part});
     },
     Lit(Red)},
    {"AssemblyColourReachesItsParts",
     [] {
         Placed placed = PlaceOnce(BoxPart());
         placed.assembly.SetAppearance(ModelData_Appearance(Green));
         return MakeModel({placed.assembly});
     },
     Lit(Green)},
    {"PartColourBeatsTheAssemblyColour",
     [] {
         Placed placed = PlaceOnce(BoxPart());
         placed.assembly.SetAppearance(ModelData_Appearance(Green));
         placed.part.SetAppearance(ModelData_Appearance(Red));
         return MakeModel({placed.assembly});
     },
     Lit(Red)},
    {"InstanceColourOverridesThePartColour",
     [] {
         Placed placed = PlaceOnce(BoxPart());
         placed.part.SetAppearance(ModelData_Appearance(Red));
         placed.instance.SetAppearance(ModelData_Appearance(Blue));
         return MakeModel({placed.assembly});
     },
     Lit(Blue)},
    {"BodyColourBeatsTheInstanceColour",
     [] {
         Placed placed = PlaceOnce(BoxPart());
         placed.instance.SetAppearance(ModelData_Appearance(Blue));
         // The part's first body. The yellow set on it must outrank the blue set on the instance
         // that places the part.
         ModelData_Body body = placed.part.BRepRepresentation().Get().First();
         body.SetAppearance(ModelData_Appearance(Yellow));
         return MakeModel({placed.assembly});
     },
     Lit(Yellow)},
    {"FaceColourBeatsTheBodyColour",
     [] {
         ModelData_Part part = BoxPart();
         ModelData_BRepRepresentation brep = part.BRepRepresentation();
         ModelData_Body body = brep.Get().First();
         body.SetAppearance(ModelData_Appearance(Yellow));
         // Only the top face turns green. The middle pixel shows that face, so the yellow of the
         // body's other faces cannot reach it.
         brep.SetAppearance(TopFace(part), ModelData_Appearance(Green));
         return MakeModel({part});
     },
     Lit(Green)},
    {"CurveColourLeavesFacesAlone",
     [] {
         ModelData_Part part = BoxPart();
         // This appearance has a curve colour but no surface colour, so faces still fall back to
         // the default.
         ModelData_Appearance curvesOnly(Base_PublicObject::initialized);
         curvesOnly.SetCurveColor(Red);
         part.SetAppearance(curvesOnly);
         return MakeModel({part});
     },
     Lit(DefaultFace)},
    {"PolyTriangleSetColourBeatsThePartColour",
     [] {
         ModelData_Part part{Base_UTF16String("Mesh")};
         // MakeBoxPoly gives the triangle set a green of its own, which outranks the red set on
         // the part.
         part.SetPolyRepresentation(ModelData_RM_FinePoly, MakeBoxPoly(10, 10, 10, Green));
         part.SetAppearance(ModelData_Appearance(Red));
         return MakeModel({part});
     },
     Lit(Green)},
    {"UncolouredPolyTakesThePartColour",
     [] {
         ModelData_Part part = MakePolyPart("Mesh");
         part.SetAppearance(ModelData_Appearance(Red));
         return MakeModel({part});
     },
     Lit(Red)},
    // Seen from above, a translucent box shows its top and bottom faces over
    // the background, the farther one blended first.
    {"TranslucentBodyBlendsOverTheBackground",
     [] {
         ModelData_Part part = BoxPart();
         part.SetAppearance(ModelData_Appearance(ModelData_Color(1, 0, 0, 0.5f)));
         return MakeModel({part});
     },
     Blend(Lit(Red), 0.5, Blend(Lit(Red), 0.5, White))},
    // A translucent housing over an opaque part: the part shows through the
    // housing's top face; the housing's bottom face lies hidden behind it.
    {"TranslucentHousingOverAnOpaquePart",
     [] {
         ModelData_Part housing = BoxPart(10);
         // The opaque inner box covers the housing's bottom face under the middle pixel. Only the
         // housing's top face, at alpha 0.4, is blended over the lit blue.
         housing.SetAppearance(ModelData_Appearance(ModelData_Color(0, 1, 0, 0.4f)));
         ModelData_Part inner = MakeBoxPart("Inner", 4, 4, 4);
         inner.SetAppearance(ModelData_Appearance(Blue));
         ModelData_Assembly assembly(Base_UTF16String("Housing and part"));
         assembly.AddInstance(housing);
         assembly.AddInstance(inner, Translation(3, 3, 3));
         return MakeModel({assembly});
     },
     Blend(Lit(Green), 0.4, Lit(Blue))},
};

// Each row's name becomes its test name, so names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Rows, NearestColorWins, ::testing::ValuesIn(theColorRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppearanceRender, InvalidColoursAreRefusedByTheModel) {
    ModelData_Appearance appearance(Base_PublicObject::initialized);
    // A channel above 1, a NaN channel and a negative alpha each throw std::invalid_argument,
    // whether passed to a setter or to the constructor.
    EXPECT_THROW(appearance.SetSurfaceColor(ModelData_Color(1.5f, 0, 0)), std::invalid_argument);
    EXPECT_THROW(appearance.SetCurveColor(ModelData_Color(0, NAN, 0)), std::invalid_argument);
    EXPECT_THROW(ModelData_Appearance(ModelData_Color(0, 0, 0, -0.1f)), std::invalid_argument);
    // The two refused setters left no colour behind. A failed set does not change the appearance.
    EXPECT_FALSE(appearance.HasSurfaceColor());
    EXPECT_FALSE(appearance.HasCurveColor());
}

} // namespace
} // namespace velmor
