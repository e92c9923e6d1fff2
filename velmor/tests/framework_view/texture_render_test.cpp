// Textures and point colours reach the picture: texels land where the
// texture coordinates put them, far textures average (in light) instead of
// flickering, alpha does what the texture's mode says, and colours combine
// as the data model describes.
#include "ExpectedShading.hxx"
#include "PictureOnFailure.hxx"
#include "ViewTestSupport.hxx"

#include <velmor/ModelData_Appearance.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/testsupport/ImageFiles.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velmor {
namespace {

using testing::PixelAt;
using testing::Rgb;
using testing::ShadedSquareOn;
using testsupport::Rgba8;

const Rgb Red{1, 0, 0};
const Rgb Green{0, 1, 0};
const Rgb Blue{0, 0, 1};
const Rgb Yellow{1, 1, 0};
const Rgb White{1, 1, 1};

/// Pixels of a 64 x 64 top view that lie in the four quarters of a square
/// filling the picture: top left, top right, bottom left, bottom right.
const std::pair<std::uint32_t, std::uint32_t> theQuarters[4] = {
    {20, 20}, {44, 20}, {20, 44}, {44, 44}};

/// Top view of the square (0, 0)-(10, 10) in the plane z = 0, looking down
/// with +Y up the picture, orthographic, white background.
ModelData_PixMap TopView(const ModelData_Model& model, testing::GrabReport* report = nullptr) {
    testing::RenderOptions options;
    options.projection = ModelPrs_CPT_Orthographic;
    options.location = ModelData_Point(5, 5, 100);
    options.target = ModelData_Point(5, 5, 0);
    options.up = ModelData_Direction(0, 1, 0);
    return testing::Render(testing::GraphBuilder::Build(model), options, report);
}

/// A square from (x0, y0) to (x1, y1) at z = 0, facing up: two triangles.
ModelData_PolyTriangleSet Square(double x0, double y0, double x1, double y1) {
    return ModelData_PolyTriangleSet({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}},
                                     {{0, 1, 2}, {0, 2, 3}});
}

/// The square (0, 0)-(10, 10) with texture coordinates laid on it as an
/// image is seen: (0, 0) at its top-left corner (0, 10), (1, 1) at its
/// bottom-right corner (10, 0).
ModelData_PolyTriangleSet UprightTexturedSquare(const ModelData_Texture& texture) {
    ModelData_PolyTriangleSet set = Square(0, 0, 10, 10);
    set.SetTextureCoordinates({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    set.SetTexture(texture);
    return set;
}

ModelData_Model MeshModel(const std::vector<ModelData_PolyTriangleSet>& sets,
                          const std::optional<ModelData_Color>& partColor = std::nullopt) {
    ModelData_PolyRepresentation poly(Base_PublicObject::initialized);
    for (const ModelData_PolyTriangleSet& set : sets) {
        poly.AddTriangleSet(set);
    }
    ModelData_Part part{Base_UTF16String("Mesh")};
    part.SetPolyRepresentation(ModelData_RM_FinePoly, poly);
    if (partColor) {
        part.SetAppearance(ModelData_Appearance(*partColor));
    }
    return testsupport::MakeModel({part});
}

/// 8 x 8 picture of four 4 x 4 blocks: red, green (top), blue, yellow.
ModelData_PixMap FourBlocks() {
    return testsupport::MakeRgbaPixMap(8, 8, [](std::uint32_t x, std::uint32_t y) -> Rgba8 {
        static const Rgba8 colours[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                            {{0, 0, 255, 255}, {255, 255, 0, 255}}};
        return colours[y / 4][x / 4];
    });
}

/// The 2 x 2 four-colour texture with the given sampling.
ModelData_Texture FourColours(ModelData_TextureWrapMode wrap = ModelData_TWM_Repeat,
                              const ModelData_TextureTransform& transform = {}) {
    ModelData_Texture texture(testsupport::MakeFourColourPixMap());
    texture.SetWrapModes(wrap, wrap);
    texture.SetTransform(transform);
    return texture;
}

/// Four squares, one in each quarter of (0, 0)-(10, 10), each with every
/// corner at the same texture coordinates: the square shows the one texel
/// (or edge) those coordinates address, without filtering across texels.
ModelData_Model FourProbes(const ModelData_Texture& texture,
                           const std::array<ModelData_XY, 4>& coordinates) {
    const double corners[4][2] = {{0, 5}, {5, 5}, {0, 0}, {5, 0}}; // as theQuarters
    std::vector<ModelData_PolyTriangleSet> sets;
    for (std::size_t i = 0; i < 4; ++i) {
        ModelData_PolyTriangleSet set =
            Square(corners[i][0], corners[i][1], corners[i][0] + 5, corners[i][1] + 5);
        set.SetTextureCoordinates(std::vector<ModelData_XY>(4, coordinates[i]));
        set.SetTexture(texture);
        sets.push_back(set);
    }
    return MeshModel(sets);
}

struct QuarterRow {
    const char* name;
    std::function<ModelData_Model()> model;
    /// Expected colours of the quarters, in theQuarters' order.
    std::array<Rgb, 4> expected;
};

std::ostream& operator<<(std::ostream& out, const QuarterRow& row) {
    return out << row.name;
}

class TexturedQuarters : public ::testing::TestWithParam<QuarterRow> {};

TEST_P(TexturedQuarters, ShowTheColoursTheCoordinatesAddress) {
    const ModelData_PixMap map = TopView(GetParam().model());
    ASSERT_FALSE(map.IsNull());
    const testing::PictureOnFailure keep(map);
    for (std::size_t q = 0; q < 4; ++q) {
        const auto [x, y] = theQuarters[q];
        const std::array<int, 4> px = PixelAt(map, x, y);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(px[c], GetParam().expected[q][c] * 255.0, 3.0)
                << "quarter " << q << " channel " << c;
        }
    }
}

const QuarterRow theQuarterRows[] = {
    // Texel centres of the 2 x 2 picture: v grows downwards in the image.
    {"TexelCentres",
     [] {
         return FourProbes(FourColours(),
                           {{{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}});
     },
     {ShadedSquareOn(Red), ShadedSquareOn(Green), ShadedSquareOn(Blue), ShadedSquareOn(Yellow)}},
    {"TexelCentresSwapped",
     [] {
         return FourProbes(FourColours(),
                           {{{0.75, 0.75}, {0.25, 0.75}, {0.75, 0.25}, {0.25, 0.25}}});
     },
     {ShadedSquareOn(Yellow), ShadedSquareOn(Blue), ShadedSquareOn(Green), ShadedSquareOn(Red)}},
    // Beyond 1, Repeat starts the image again, ClampToEdge keeps the edge
    // texel, MirroredRepeat comes back.
    {"RepeatBeyondOne",
     [] {
         return FourProbes(FourColours(ModelData_TWM_Repeat),
                           {{{1.25, 0.25}, {1.75, 0.25}, {0.25, 1.75}, {1.75, 1.75}}});
     },
     {ShadedSquareOn(Red), ShadedSquareOn(Green), ShadedSquareOn(Blue), ShadedSquareOn(Yellow)}},
    {"ClampToEdgeBeyondOne",
     [] {
         return FourProbes(FourColours(ModelData_TWM_ClampToEdge),
                           {{{1.25, 0.25}, {3.0, 0.25}, {0.25, 2.0}, {-1.0, -1.0}}});
     },
     {ShadedSquareOn(Green), ShadedSquareOn(Green), ShadedSquareOn(Blue), ShadedSquareOn(Red)}},
    {"MirroredRepeatBeyondOne",
     [] {
         return FourProbes(FourColours(ModelData_TWM_MirroredRepeat),
                           {{{1.25, 0.25}, {1.75, 0.25}, {0.25, 1.25}, {1.75, 1.75}}});
     },
     {ShadedSquareOn(Green), ShadedSquareOn(Red), ShadedSquareOn(Blue), ShadedSquareOn(Red)}},
    // The texture's transform applies before sampling: half an image along
    // u swaps the columns.
    {"TransformOffsetHalfAlongU",
     [] {
         return FourProbes(
             FourColours(ModelData_TWM_Repeat, ModelData_TextureTransform({0.5, 0}, 0, {1, 1})),
             {{{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}});
     },
     {ShadedSquareOn(Green), ShadedSquareOn(Red), ShadedSquareOn(Yellow), ShadedSquareOn(Blue)}},
    // A whole picture on the square lands upright as the image is seen.
    {"PictureUpright",
     [] { return MeshModel({UprightTexturedSquare(ModelData_Texture(FourBlocks()))}); },
     {ShadedSquareOn(Red), ShadedSquareOn(Green), ShadedSquareOn(Blue), ShadedSquareOn(Yellow)}},
    {"PictureFromAPngFile",
     [] {
         const auto file = testsupport::EncodePng(FourBlocks());
         std::string error;
         return MeshModel(
             {UprightTexturedSquare(ModelData_Texture::Decode(file.data(), file.size(), error))});
     },
     {ShadedSquareOn(Red), ShadedSquareOn(Green), ShadedSquareOn(Blue), ShadedSquareOn(Yellow)}},
    // Colours: the set's own colour tints its texture; an inherited colour
    // does not; point colours win over inherited ones and take the set's
    // own colour as a factor.
    {"OwnColourTintsTheTexture",
     [] {
         ModelData_PolyTriangleSet set = UprightTexturedSquare(ModelData_Texture(FourBlocks()));
         set.SetColor(ModelData_Color(0.5f, 0.5f, 0.5f));
         return MeshModel({set});
     },
     {ShadedSquareOn({0.5, 0, 0}), ShadedSquareOn({0, 0.5, 0}), ShadedSquareOn({0, 0, 0.5}),
      ShadedSquareOn({0.5, 0.5, 0})}},
    {"PartColourLeavesTheTextureAlone",
     [] {
         return MeshModel({UprightTexturedSquare(ModelData_Texture(FourBlocks()))},
                          ModelData_Color(0, 0, 1));
     },
     {ShadedSquareOn(Red), ShadedSquareOn(Green), ShadedSquareOn(Blue), ShadedSquareOn(Yellow)}},
    {"TextureOfThePartAppearance",
     [] {
         ModelData_PolyTriangleSet set = UprightTexturedSquare(ModelData_Texture());
         ModelData_Model model = MeshModel({set});
         ModelData_Appearance appearance(Base_PublicObject::initialized);
         appearance.SetTexture(ModelData_Texture(FourBlocks()));
         ModelData_Part::Cast(model.Roots().front()).SetAppearance(appearance);
         return model;
     },
     {ShadedSquareOn(Red), ShadedSquareOn(Green), ShadedSquareOn(Blue), ShadedSquareOn(Yellow)}},
    {"WithoutCoordinatesATextureIsNotDrawn",
     [] {
         ModelData_PolyTriangleSet set = Square(0, 0, 10, 10);
         set.SetTexture(ModelData_Texture(FourBlocks()));
         set.SetColor(ModelData_Color(0, 0, 1));
         return MeshModel({set});
     },
     {ShadedSquareOn(Blue), ShadedSquareOn(Blue), ShadedSquareOn(Blue), ShadedSquareOn(Blue)}},
    {"PointColours",
     [] {
         std::vector<ModelData_PolyTriangleSet> sets;
         const ModelData_Color colours[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
         const double corners[4][2] = {{0, 5}, {5, 5}, {0, 0}, {5, 0}};
         for (std::size_t i = 0; i < 4; ++i) {
             ModelData_PolyTriangleSet set =
                 Square(corners[i][0], corners[i][1], corners[i][0] + 5, corners[i][1] + 5);
             set.SetPointColors(std::vector<ModelData_Color>(4, colours[i]));
             sets.push_back(set);
         }
         return MeshModel(sets, ModelData_Color(1, 1, 1));
     },
     {ShadedSquareOn(Red), ShadedSquareOn(Green), ShadedSquareOn(Blue), ShadedSquareOn(Yellow)}},
    {"PointColoursTimesTheOwnColour",
     [] {
         ModelData_PolyTriangleSet set = Square(0, 0, 10, 10);
         set.SetPointColors(std::vector<ModelData_Color>(4, ModelData_Color(1, 1, 0.5f)));
         set.SetColor(ModelData_Color(0, 1, 1));
         return MeshModel({set});
     },
     {ShadedSquareOn({0, 1, 0.5}), ShadedSquareOn({0, 1, 0.5}), ShadedSquareOn({0, 1, 0.5}),
      ShadedSquareOn({0, 1, 0.5})}},
    {"PointColoursTimesTheTexture",
     [] {
         ModelData_PolyTriangleSet set = UprightTexturedSquare(ModelData_Texture(FourBlocks()));
         set.SetPointColors(std::vector<ModelData_Color>(4, ModelData_Color(0, 1, 1)));
         return MeshModel({set});
     },
     {ShadedSquareOn({0, 0, 0}), ShadedSquareOn(Green), ShadedSquareOn(Blue),
      ShadedSquareOn(Green)}},
};

INSTANTIATE_TEST_SUITE_P(Rows, TexturedQuarters, ::testing::ValuesIn(theQuarterRows),
                         [](const auto& info) { return std::string(info.param.name); });

/// The square (0, 0)-(10, 10) covered by an 8 x 8 texture whose left half
/// is opaque red and right half red with the given alpha, in a mode.
ModelData_Model HalfTransparentSquare(std::uint8_t alpha, ModelData_TextureAlphaMode mode) {
    ModelData_Texture texture(
        testsupport::MakeRgbaPixMap(8, 8, [alpha](std::uint32_t x, std::uint32_t) -> Rgba8 {
            return {255, 0, 0, x < 4 ? std::uint8_t(255) : alpha};
        }));
    texture.SetAlphaMode(mode, 0.5);
    return MeshModel({UprightTexturedSquare(texture)});
}

struct AlphaRow {
    const char* name;
    std::uint8_t alpha;
    ModelData_TextureAlphaMode mode;
    Rgb right;
};

std::ostream& operator<<(std::ostream& out, const AlphaRow& row) {
    return out << row.name;
}

class TextureAlpha : public ::testing::TestWithParam<AlphaRow> {};

TEST_P(TextureAlpha, DoesWhatTheModeSays) {
    const ModelData_PixMap map = TopView(HalfTransparentSquare(GetParam().alpha, GetParam().mode));
    ASSERT_FALSE(map.IsNull());
    const testing::PictureOnFailure keep(map);
    const std::array<int, 4> left = PixelAt(map, 20, 32);
    const std::array<int, 4> right = PixelAt(map, 44, 32);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(left[c], ShadedSquareOn(Red)[c] * 255.0, 3.0) << "left, channel " << c;
        EXPECT_NEAR(right[c], GetParam().right[c] * 255.0, 3.0) << "right, channel " << c;
    }
}

const AlphaRow theAlphaRows[] = {
    {"OpaqueIgnoresAlpha", 0, ModelData_TAM_Opaque, ShadedSquareOn(Red)},
    {"MaskCutsOutBelowTheCutoff", 100, ModelData_TAM_Mask, White},
    {"MaskKeepsAboveTheCutoff", 160, ModelData_TAM_Mask, ShadedSquareOn(Red)},
    {"BlendShowsWhatLiesBehind", 128, ModelData_TAM_Blend,
     testing::Blend(ShadedSquareOn(Red), 128 / 255.0, White)},
};

INSTANTIATE_TEST_SUITE_P(Rows, TextureAlpha, ::testing::ValuesIn(theAlphaRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextureRender, AFarCheckerboardAveragesToTheGreyOfHalfTheLight) {
    // 1024 x 1024 texels of one-texel squares on about 58 x 58 pixels: each
    // pixel covers some 300 texels. Unfiltered, pixels would be black or
    // white at random; averaged in codes, grey 128; in light, grey 188.
    const ModelData_PixMap map = TopView(MeshModel(
        {UprightTexturedSquare(ModelData_Texture(testsupport::MakeCheckerPixMap(1024)))}));
    ASSERT_FALSE(map.IsNull());
    const testing::PictureOnFailure keep(map);
    const double expected = ShadedSquareOn({188 / 255.0, 0, 0})[0] * 255.0;
    for (std::uint32_t y = 10; y < 54; ++y) {
        for (std::uint32_t x = 10; x < 54; ++x) {
            const std::array<int, 4> px = PixelAt(map, x, y);
            ASSERT_NEAR(px[0], expected, 4.0) << x << "," << y;
            ASSERT_EQ(px[0], px[1]);
            ASSERT_EQ(px[1], px[2]);
        }
    }
}

} // namespace
} // namespace velmor
