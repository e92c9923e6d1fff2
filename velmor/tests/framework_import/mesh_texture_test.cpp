// Base-colour textures of glTF and OBJ files reach the picture: the four
// colours of a 2 x 2 texture where the texture coordinates put them, from
// every place a file may keep its image, sampled as the file says; an image
// that cannot be used leaves the base colour and one warning naming it.
#include "ExpectedShading.hxx"
#include "MeshFiles.hxx"
#include "PictureOnFailure.hxx"
#include "ViewTestSupport.hxx"

#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/testsupport/ImageFiles.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace velmor;
using namespace velmor::testing;

namespace {

namespace fs = std::filesystem;

/// Red, green (top), blue, yellow in 8 x 8 blocks: a quarter's middle seen
/// in a small picture lies well inside its block, away from the filtering
/// across blocks that a 2 x 2 image would show there.
ModelData_PixMap FourColourPixMap() {
    // Makes 16 x 16 pixels, each taking the colour of its 8 x 8 block. Pixel (12, 3) reads
    // colours[0][1], green; (3, 12) reads colours[1][0], blue.
    return testsupport::MakeRgbaPixMap(16, 16, [](std::uint32_t x, std::uint32_t y) {
        static const testsupport::Rgba8 colours[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                                         {{0, 0, 255, 255}, {255, 255, 0, 255}}};
        return colours[y / 8][x / 8];
    });
}

std::vector<unsigned char> FourColourPng() {
    // Encoded afresh on each call, so every row writes its own copy of the same image.
    return testsupport::EncodePng(FourColourPixMap());
}

/// The one triangle set of a model of one part.
const ModelData_PolyTriangleSet* FirstSet(const ModelData_Model& model) {
    // Walks the model's parts and keeps triangle set 0 of the first poly representation that has
    // any. Once set is found, later representations and parts are ignored.
    struct Finder : ModelData_Model::ElementVisitor {
        const ModelData_PolyTriangleSet* set = nullptr;
        void operator()(const ModelData_Part& part) override {
            for (const ModelData_Representation& r : part.Representations()) {
                const ModelData_PolyRepresentation poly = ModelData_PolyRepresentation::Cast(r);
                if (set == nullptr && !poly.IsNull() && poly.NumberOfTriangleSets() > 0) {
                    set = &poly.TriangleSet(0);
                }
            }
        }
    } finder;
    model.Accept(finder);
    return finder.set;
}

/// The square of SquareGltf textured by texture (an index the change made).
using TextureChange = std::function<std::size_t(GltfFile&, const TestFolder&)>;

GltfFile TexturedSquare(const TextureChange& texture, const TestFolder& folder,
                        const Json& extra = Json::object()) {
    GltfFile file = SquareGltf();
    // The change adds whatever the file needs for its texture and returns the texture index the
    // material points at.
    Json info = {{"index", texture(file, folder)}};
    // Keys in extra are merged into the texture info and override index if present. The
    // second-coordinate row uses this to add texCoord.
    info.update(extra);
    file.json["meshes"][0]["primitives"][0]["material"] =
        file.AddMaterial({{"pbrMetallicRoughness", {{"baseColorTexture", info}}}});
    return file;
}

const TextureChange theEmbeddedPng = [](GltfFile& file, const TestFolder&) {
    return file.AddEmbeddedTexture(FourColourPng());
};

/// Where the four colours of the texture lie in a picture of the square
/// seen from +Z: red top left, green top right, blue bottom left, yellow
/// bottom right.
void ExpectFourColours(const ModelData_PixMap& picture) {
    ASSERT_FALSE(picture.IsNull());
    const PictureOnFailure keep(picture);
    // Samples the centre of each quarter. For a 200 x 200 picture these are (50, 50), (150, 50),
    // (50, 150) and (150, 150).
    const std::uint32_t w = picture.Width(), h = picture.Height();
    const struct {
        std::uint32_t x, y;
        Rgb colour;
    } theQuadrants[] = {{w / 4, h / 4, {1, 0, 0}},
                        {3 * w / 4, h / 4, {0, 1, 0}},
                        {w / 4, 3 * h / 4, {0, 0, 1}},
                        {3 * w / 4, 3 * h / 4, {1, 1, 0}}};
    for (const auto& quadrant : theQuadrants) {
        const auto px = PixelAt(picture, quadrant.x, quadrant.y);
        // The expected value is the texel colour after ShadedSquareOn's shading, scaled to 0-255.
        // Each channel may be off by up to 4.
        const Rgb expected = ShadedSquareOn(quadrant.colour);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(px[c], expected[c] * 255.0, 4.0)
                << "at (" << quadrant.x << ", " << quadrant.y << "), channel " << c;
        }
    }
}

/// The model seen from +Z (glTF's front), filling the picture: the camera
/// looks along -Y of the model (the file's -Z), up +Z, turned a little so
/// that a flat model has some depth in the view (exactly square on, the
/// renderer's depth range has none and draws nothing).
ModelData_PixMap FrontPicture(const ReadOutcome& outcome) {
    RenderOptions options;
    // An orthographic projection keeps the square's quarters at the picture's quarters whatever
    // the camera distance.
    options.projection = ModelPrs_CPT_Orthographic;
    const MeshTally tally = TallyOf(outcome.model);
    // The square spans x and z in the model, so only those axes set the centre and extent. y only
    // decides where the camera stands.
    const double cx = (tally.low[0] + tally.high[0]) / 2, cz = (tally.low[2] + tally.high[2]) / 2;
    const double extent = std::max(tally.high[0] - tally.low[0], tally.high[2] - tally.low[2]);
    // Example: a unit square with x and z from 0 to 1 and y = 0 gives a camera at (0.7, 11, 0.7)
    // aimed at (0.5, 0, 0.5). The + 1 keeps the camera off the model when the extent is 0.
    options.location =
        ModelData_Point(cx + 0.2 * extent, tally.high[1] + 10 * extent + 1, cz + 0.2 * extent);
    options.target = ModelData_Point(cx, tally.low[1], cz);
    // An up direction of +Z puts the model's +Z at the top of the picture.
    options.up = ModelData_Direction(0, 0, 1);
    return Render(GraphBuilder::Build(outcome.model), options);
}

struct TextureRow {
    const char* name;
    // Writes the files of one case into the given folder and returns the path of the model file to
    // read.
    std::function<fs::path(const TestFolder&)> make;
};

void PrintTo(const TextureRow& row, std::ostream* os) {
    *os << row.name;
}

const TextureRow theFourColourRows[] = {
    {"GltfPngInTheGlb",
     [](const TestFolder& folder) {
         TexturedSquare(theEmbeddedPng, folder).Write(folder / "square.glb", GltfStorage::Glb);
         return folder / "square.glb";
     }},
    {"GltfPngInADataUri",
     [](const TestFolder& folder) {
         TexturedSquare(
             [](GltfFile& file, const TestFolder&) {
                 // The whole PNG is inlined as base64 in the URI, so no image file is needed
                 // beside the model.
                 return file.AddTextureUri("data:image/png;base64," + Base64(FourColourPng()));
             },
             folder)
             .Write(folder / "square.gltf", GltfStorage::DataUri);
         return folder / "square.gltf";
     }},
    {"GltfPngBesideTheFile",
     [](const TestFolder& folder) {
         TexturedSquare(
             [](GltfFile& file, const TestFolder& f) {
                 // The file name has a space, while the URI writes it as %20. The reader must
                 // therefore decode the URI before opening the file.
                 f.Write("textures/four colours.png", FourColourPng());
                 return file.AddTextureUri("textures/four%20colours.png");
             },
             folder)
             .Write(folder / "square.gltf", GltfStorage::External);
         return folder / "square.gltf";
     }},
    {"GltfJpegBesideTheFile",
     [](const TestFolder& folder) {
         TexturedSquare(
             [](GltfFile& file, const TestFolder& f) {
                 // The image is JPEG rather than PNG. The glTF itself still keeps its buffers in
                 // data URIs, so only the image lies beside it.
                 f.Write("four.jpg", testsupport::EncodeJpeg(FourColourPixMap()));
                 return file.AddTextureUri("four.jpg");
             },
             folder)
             .Write(folder / "square.gltf", GltfStorage::DataUri);
         return folder / "square.gltf";
     }},
    {"GltfSecondCoordinateSet",
     [](const TestFolder& folder) {
         // TEXCOORD_0 is wrong on purpose; the texture reads TEXCOORD_1.
         GltfFile file = TexturedSquare(theEmbeddedPng, folder, {{"texCoord", 1}});
         // TEXCOORD_1 takes the correct coordinates and TEXCOORD_0 becomes four (0, 0) pairs.
         // Reading set 0 would paint the whole square from one texel and fail the four-colour
         // check.
         Json& attributes = file.json["meshes"][0]["primitives"][0]["attributes"];
         attributes["TEXCOORD_1"] = attributes["TEXCOORD_0"];
         attributes["TEXCOORD_0"] = file.AddFloats({0, 0, 0, 0, 0, 0, 0, 0}, "VEC2");
         file.Write(folder / "square.glb", GltfStorage::Glb);
         return folder / "square.glb";
     }},
    {"GltfQuantizedCoordinates",
     [](const TestFolder& folder) {
         GltfFile file = TexturedSquare(theEmbeddedPng, folder);
         // Unsigned 16-bit coordinates are read as normalized, with 65535 meaning 1.0. The four
         // pairs are thus (0,1), (1,1), (1,0) and (0,0).
         const std::vector<std::uint16_t> uv = {0, 65535, 65535, 65535, 65535, 0, 0, 0};
         file.json["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] =
             file.AddAccessor(file.AddView(uv), GltfUnsignedShort, 4, "VEC2", 0, true);
         file.Write(folder / "square.glb", GltfStorage::Glb);
         return folder / "square.glb";
     }},
    {"ObjMapKd",
     [](const TestFolder& folder) {
         folder.Write("four.png", FourColourPng());
         folder.Write("square.mtl", "newmtl four\nmap_Kd four.png\n");
         // The vt values put v = 0 on the bottom vertices, yet red is still expected top left. The
         // reader must turn OBJ's upward v into the model's downward v.
         return folder.Write("square.obj", "mtllib square.mtl\n"
                                           "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                           "usemtl four\nf 1/1 2/2 3/3 4/4\n");
     }},
    {"ObjMapKdInAWindowsFolder",
     [](const TestFolder& folder) {
         folder.Write("maps/four.png", FourColourPng());
         // The -clamp on option comes before the name, and the name uses a backslash. The reader
         // must skip options and accept that separator to find maps/four.png.
         folder.Write("square.mtl", "newmtl four\nmap_Kd -clamp on maps\\four.png\n");
         return folder.Write("square.obj", "mtllib square.mtl\n"
                                           "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                           "usemtl four\nf 1/1 2/2 3/3 4/4\n");
     }},
};

class FourColourTexture : public ::testing::TestWithParam<TextureRow> {};

TEST_P(FourColourTexture, ShowsItsColoursWhereTheCoordinatesPutThem) {
    const TestFolder folder;
    const ReadOutcome outcome = ReadModelFile(GetParam().make(folder));
    ASSERT_TRUE(outcome.read) << outcome.reason;
    // Any warning fails the row, since a usable image must read silently.
    EXPECT_EQ(outcome.warnings, std::vector<std::string>());
    // Exactly one triangle set carries a texture.
    EXPECT_EQ(TallyOf(outcome.model).texturedSets, 1u);
    ExpectFourColours(FrontPicture(outcome));
}

INSTANTIATE_TEST_SUITE_P(Rows, FourColourTexture, ::testing::ValuesIn(theFourColourRows),
                         [](const auto& info) { return std::string(info.param.name); });

/// An image that cannot be used: the square keeps its base colour (green).
struct FallbackRow {
    const char* name;
    TextureChange texture;
    std::string warning;
};

void PrintTo(const FallbackRow& row, std::ostream* os) {
    *os << row.name;
}

// Empty content writes no file, which gives the missing-image case. The URI names the file either
// way.
TextureChange ImageFile(const std::string& name, const std::string& content) {
    return [name, content](GltfFile& file, const TestFolder& folder) {
        if (!content.empty()) {
            folder.Write(name, content);
        }
        return file.AddTextureUri(name);
    };
}

// Each row expects exactly one warning, word for word, naming the texture or its role and material
// 0.
const FallbackRow theFallbackRows[] = {
    {"Missing", ImageFile("wood.png", ""),
     "texture \"wood.png\" of material 0 cannot be read (file not found); the base colour is "
     "used"},
    {"NotAnImage", ImageFile("wood.png", "plain text"),
     "texture \"wood.png\" of material 0 is not a PNG or JPEG image; the base colour is used"},
    {"Gif", ImageFile("wood.gif", "GIF89a\x01\x00\x01\x00"),
     "texture \"wood.gif\" of material 0 is a GIF image; textures are read from PNG and JPEG; "
     "the base colour is used"},
    {"KtxOnly",
     [](GltfFile& file, const TestFolder&) {
         // Adds a texture that has only the basisu extension and no source. Its index is that of
         // the last texture added.
         file.json["textures"].push_back(
             {{"extensions", {{"KHR_texture_basisu", {{"source", 0}}}}}});
         return file.json["textures"].size() - 1;
     },
     "the base colour texture of material 0 has no PNG or JPEG image; its base colour is used"},
};

class TextureFallback : public ::testing::TestWithParam<FallbackRow> {};

TEST_P(TextureFallback, KeepsTheBaseColourWithOneWarning) {
    const TestFolder folder;
    GltfFile file = SquareGltf();
    // Sets a green base colour with the texture on top. Once the texture is dropped, only green
    // remains at the centre.
    file.json["meshes"][0]["primitives"][0]["material"] =
        file.AddMaterial({{"pbrMetallicRoughness",
                           {{"baseColorFactor", {0, 1, 0, 1}},
                            {"baseColorTexture", {{"index", GetParam().texture(file, folder)}}}}}});
    file.Write(folder / "square.gltf", GltfStorage::DataUri);
    const ReadOutcome outcome = ReadModelFile(folder / "square.gltf");
    ASSERT_TRUE(outcome.read) << outcome.reason;
    // The list must hold exactly this one entry, so a second copy of the same warning also fails.
    EXPECT_EQ(outcome.warnings, std::vector<std::string>{GetParam().warning});
    // No set may keep the unusable texture.
    EXPECT_EQ(TallyOf(outcome.model).texturedSets, 0u);
    const ModelData_PixMap picture = FrontPicture(outcome);
    ASSERT_FALSE(picture.IsNull());
    const PictureOnFailure keep(picture);
    const auto px = PixelAt(picture, picture.Width() / 2, picture.Height() / 2);
    const Rgb green = ShadedSquareOn({0, 1, 0});
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(px[c], green[c] * 255.0, 4.0) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TextureFallback, ::testing::ValuesIn(theFallbackRows),
                         [](const auto& info) { return std::string(info.param.name); });

/// How a file's sampling reaches the texture.
TEST(TextureSampling, SamplerTransformAndAlphaModeReachTheTexture) {
    const TestFolder folder;
    GltfFile file = SquareGltf();
    // The wrap values map to clamp-to-edge for S and mirrored-repeat for T, as checked below.
    // magFilter is set but not checked.
    const std::size_t texture = file.AddEmbeddedTexture(
        FourColourPng(), {{"wrapS", 33071}, {"wrapT", 33648}, {"magFilter", 9728}});
    file.json["extensionsUsed"] = {"KHR_texture_transform"};
    // Every value is distinct, so swapped x and y, or offset confused with scale, would be caught.
    const Json transform = {{"offset", {0.5, 0.25}}, {"rotation", 0.5}, {"scale", {2, 3}}};
    const Json info = {{"index", texture}, {"extensions", {{"KHR_texture_transform", transform}}}};
    file.json["meshes"][0]["primitives"][0]["material"] =
        file.AddMaterial({{"alphaMode", "MASK"},
                          {"alphaCutoff", 0.25},
                          {"pbrMetallicRoughness", {{"baseColorTexture", info}}}});
    file.Write(folder / "square.glb", GltfStorage::Glb);
    const ReadOutcome outcome = ReadModelFile(folder / "square.glb");
    ASSERT_TRUE(outcome.read) << outcome.reason;
    const ModelData_PolyTriangleSet* set = FirstSet(outcome.model);
    ASSERT_NE(set, nullptr);
    const ModelData_Texture& t = set->Texture();
    ASSERT_FALSE(t.IsNull());
    // 16 is the width of FourColourPixMap, so the image was decoded at its own size.
    EXPECT_EQ(t.Width(), 16u);
    EXPECT_EQ(t.WrapU(), ModelData_TWM_ClampToEdge);
    EXPECT_EQ(t.WrapV(), ModelData_TWM_MirroredRepeat);
    EXPECT_EQ(t.AlphaMode(), ModelData_TAM_Mask);
    EXPECT_DOUBLE_EQ(t.AlphaCutoff(), 0.25);
    EXPECT_DOUBLE_EQ(t.Transform().Offset().X(), 0.5);
    EXPECT_DOUBLE_EQ(t.Transform().Offset().Y(), 0.25);
    EXPECT_DOUBLE_EQ(t.Transform().Rotation(), 0.5);
    EXPECT_DOUBLE_EQ(t.Transform().Scale().X(), 2.0);
    EXPECT_DOUBLE_EQ(t.Transform().Scale().Y(), 3.0);
}

TEST(TextureSampling, ObjScaleAndOffsetAreTurnedToDownwardV) {
    const TestFolder folder;
    folder.Write("four.png", FourColourPng());
    // -s gives u scale 2 and v scale 4 (the third value is for w), and -o gives offsets 0.5 and
    // 0.25. Both options come before the image name.
    folder.Write("square.mtl", "newmtl four\nmap_Kd -s 2 4 1 -o 0.5 0.25 four.png\n");
    const ReadOutcome outcome = ReadModelFile(folder.Write(
        "square.obj", "mtllib square.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0.25\nvt 1 0\nvt 0 1\n"
                      "usemtl four\nf 1/1 2/2 3/3\n"));
    ASSERT_TRUE(outcome.read) << outcome.reason;
    const ModelData_PolyTriangleSet* set = FirstSet(outcome.model);
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->HasTextureCoordinates());
    // v grows downwards in the model: 1 - v.
    EXPECT_DOUBLE_EQ(set->TextureCoordinates()[0].Y(), 0.75);
    // OBJ: v' = 4 v + 0.25; downwards: 1 - v' = 4 (1 - v) + (1 - 4 - 0.25).
    const ModelData_TextureTransform& transform = set->Texture().Transform();
    // u is not flipped, so its scale 2 and offset 0.5 pass through unchanged.
    EXPECT_DOUBLE_EQ(transform.Scale().X(), 2.0);
    EXPECT_DOUBLE_EQ(transform.Scale().Y(), 4.0);
    EXPECT_DOUBLE_EQ(transform.Offset().X(), 0.5);
    EXPECT_DOUBLE_EQ(transform.Offset().Y(), -3.25);
}

TEST(TextureSharing, OneImageIsDecodedOnceForEveryMaterialUsingIt) {
    const TestFolder folder;
    GltfFile file = SquareGltf();
    const std::size_t texture = file.AddEmbeddedTexture(FourColourPng());
    const std::size_t first =
        file.AddMaterial({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", texture}}}}}});
    const std::size_t second =
        file.AddMaterial({{"alphaMode", "BLEND"},
                          {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", texture}}}}}});
    // Copies the square's primitive before its material is set. The copy then gets the second
    // material, so both primitives share geometry and texture but differ in alpha mode.
    Json primitive = file.json["meshes"][0]["primitives"][0];
    file.json["meshes"][0]["primitives"][0]["material"] = first;
    primitive["material"] = second;
    file.json["meshes"][0]["primitives"].push_back(primitive);
    file.Write(folder / "square.glb", GltfStorage::Glb);
    const ReadOutcome outcome = ReadModelFile(folder / "square.glb");
    ASSERT_TRUE(outcome.read) << outcome.reason;
    struct Pixels : ModelData_Model::ElementVisitor {
        std::vector<ModelData_Texture> textures;
        // Reads only the first representation of each part and collects the texture of each of its
        // triangle sets.
        void operator()(const ModelData_Part& part) override {
            const ModelData_PolyRepresentation poly =
                ModelData_PolyRepresentation::Cast(part.Representations().front());
            for (std::size_t i = 0; i < poly.NumberOfTriangleSets(); ++i) {
                textures.push_back(poly.TriangleSet(i).Texture());
            }
        }
    } pixels;
    outcome.model.Accept(pixels);
    ASSERT_EQ(pixels.textures.size(), 2u);
    // The two materials give two distinct texture objects, yet both must hold the very same pixel
    // map, so the image was decoded only once.
    EXPECT_FALSE(pixels.textures[0].IsSame(pixels.textures[1]));
    EXPECT_TRUE(pixels.textures[0].Pixels().IsSame(pixels.textures[1].Pixels()));
}

} // namespace

// Reads a stored model rather than one built in the test. It must read with no warning and one
// textured set before its picture is checked.
TEST(DemoModel, TheDieShowsTheRedPipOfItsFront) {
    // The folder comes from VELMOR_IMPORT_TEST_DATA.
    const ReadOutcome outcome = ReadModelFile(fs::path(VELMOR_IMPORT_TEST_DATA) / "die.glb");
    ASSERT_TRUE(outcome.read) << outcome.reason;
    EXPECT_EQ(outcome.warnings, std::vector<std::string>());
    ASSERT_EQ(TallyOf(outcome.model).texturedSets, 1u);
    const ModelData_PixMap picture = FrontPicture(outcome);
    ASSERT_FALSE(picture.IsNull());
    const PictureOnFailure keep(picture);
    const auto px = PixelAt(picture, picture.Width() / 2, picture.Height() / 2);
    // The centre pixel must be clearly red: its red channel must exceed twice green and twice
    // blue. For example, (200, 60, 60) passes and (200, 120, 60) does not.
    EXPECT_GT(px[0], 2 * px[1]);
    EXPECT_GT(px[0], 2 * px[2]);
}
