// glTF and OBJ models in pictures: Draco-compressed meshes draw the pixels of
// their uncompressed twins, strips and fans those of plain triangles, and the
// default view shows a model upright and from its front.
#include "MeshFiles.hxx"
#include "PictureOnFailure.hxx"
#include "ViewTestSupport.hxx"

#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace velmor;
using namespace velmor::testing;

namespace {

namespace fs = std::filesystem;

/// The picture of a model file in the default view (as the plug-in draws
/// it when no camera is given), or a null map when the file is not read.
ModelData_PixMap DefaultPicture(const fs::path& path) {
    const ReadOutcome outcome = ReadModelFile(path);
    EXPECT_TRUE(outcome.read) << outcome.reason;
    if (!outcome.read) {
        return ModelData_PixMap();
    }
    return Render(GraphBuilder::Build(outcome.model));
}

// Both maps must be non-null and the same size. Every pixel is then compared exactly, with no
// tolerance, and the number of differing pixels is reported in one check rather than one failure
// per pixel.
void ExpectSamePixels(const ModelData_PixMap& expected, const ModelData_PixMap& actual) {
    ASSERT_FALSE(expected.IsNull());
    ASSERT_FALSE(actual.IsNull());
    // Set up after the null checks, so it is only ever given a real picture. It spans the size and
    // pixel checks that follow.
    const PictureOnFailure keep(actual);
    ASSERT_EQ(expected.Width(), actual.Width());
    ASSERT_EQ(expected.Height(), actual.Height());
    std::size_t differing = 0;
    for (std::uint32_t y = 0; y < actual.Height(); ++y) {
        for (std::uint32_t x = 0; x < actual.Width(); ++x) {
            differing += PixelAt(expected, x, y) != PixelAt(actual, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0u);
}

/// The faces of the unit cube [0, 1]^3, each as four corners
/// counter-clockwise seen from outside, in the order +X, -X, +Y, -Y, +Z, -Z.
std::vector<std::array<std::array<float, 3>, 4>> CubeFaces() {
    // Face index f serves as a name elsewhere: 4 is +Z and 2 is +Y, and the default-view rows rely
    // on these.
    return {{{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
            {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
            {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
            {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
            {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
            {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}};
}

/// A stepped block: the unit cube and a second, smaller one on its top, as
/// triangle corners.
std::vector<float> SteppedBlock() {
    // Each cube adds 6 faces x 2 triangles x 3 corners x 3 floats = 108 floats. The stepped block
    // is therefore 216 floats, which is 24 triangles of 9 floats.
    std::vector<float> corners;
    auto addCube = [&](const std::array<float, 3>& at, float size) {
        for (const auto& face : CubeFaces()) {
            // Splits quad 0-1-2-3 along its 0-2 diagonal into triangles 0,1,2 and 0,2,3. Both keep
            // the quad's counter-clockwise turn seen from outside.
            for (int index : {0, 1, 2, 0, 2, 3}) {
                for (int c = 0; c < 3; ++c) {
                    // Scales the unit corner by size and moves it by at. For the second cube this
                    // gives x and z from 0.25 to 0.75 and y from 1 to 1.5.
                    corners.push_back(at[c] + face[index][c] * size);
                }
            }
        }
    };
    addCube({0, 0, 0}, 1.0f);
    // The small cube's bottom face lies in the big cube's top plane, so the two cubes touch
    // without overlapping.
    addCube({0.25f, 1.0f, 0.25f}, 0.5f);
    return corners;
}

/// Draco's encoding of triangles (corners as x, y, z triples) and the id
/// of its position attribute.
std::pair<std::vector<unsigned char>, int> DracoEncoded(const std::vector<float>& corners,
                                                        int method) {
    // Nine floats make one triangle, and integer division ignores any trailing floats short of a
    // full triangle. SteppedBlock's 216 floats give 24.
    const int faces = static_cast<int>(corners.size() / 9);
    draco::TriangleSoupMeshBuilder builder;
    builder.Start(faces);
    const int position =
        builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
    for (int f = 0; f < faces; ++f) {
        const float* corner = corners.data() + f * 9;
        builder.SetAttributeValuesForFace(position, draco::FaceIndex(f), corner, corner + 3,
                                          corner + 6);
    }
    const std::unique_ptr<draco::Mesh> mesh = builder.Finalize();
    draco::Encoder encoder;
    // method is one of Draco's mesh encoding methods from theDracoRows, so each encoder is
    // exercised on the same triangles.
    encoder.SetEncodingMethod(method);
    // Positions are quantized to 12 bits, so decoded corners may differ slightly from the input
    // floats. The test still demands identical pixels with the plain file.
    encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION, 12);
    draco::EncoderBuffer buffer;
    // A failed encode is recorded but does not stop the helper. The bytes of the buffer are
    // returned either way.
    EXPECT_TRUE(encoder.EncodeMeshToBuffer(*mesh, &buffer).ok());
    // The glTF extension maps POSITION to this unique id of the attribute, not to the builder's
    // attribute index.
    return {std::vector<unsigned char>(buffer.data(), buffer.data() + buffer.size()),
            mesh->attribute(position)->unique_id()};
}

/// A glTF of triangles given as corners, one node, plainly.
GltfFile PlainTriangles(const std::vector<float>& corners) {
    GltfFile file;
    // The corners go in unindexed, so the plain file has one vertex per triangle corner, like the
    // Draco input.
    const std::size_t positions = file.AddPositions(corners);
    file.AddNode({{"mesh", file.AddMesh({{"attributes", {{"POSITION", positions}}}})}});
    return file;
}

/// The same triangles compressed with Draco.
GltfFile DracoTriangles(const std::vector<float>& corners, int method) {
    const auto [bytes, id] = DracoEncoded(corners, method);
    GltfFile file;
    // Listing the extension as required tells a reader that cannot decode Draco to refuse the file
    // rather than read it without its geometry.
    file.json["extensionsUsed"] = {"KHR_draco_mesh_compression"};
    file.json["extensionsRequired"] = {"KHR_draco_mesh_compression"};
    // This accessor has a count and type but no bufferView, so its data lives only inside the
    // Draco stream. count is the corner count: 216 / 3 = 72 for the stepped block.
    file.json["accessors"].push_back(
        {{"componentType", GltfFloat}, {"count", corners.size() / 3}, {"type", "VEC3"}});
    // POSITION appears twice: as an ordinary attribute naming accessor 0 (pushed first above), and
    // inside the extension as the Draco attribute id that holds its data.
    const Json primitive = {
        {"attributes", {{"POSITION", 0}}},
        {"extensions",
         {{"KHR_draco_mesh_compression",
           {{"bufferView", file.AddView(bytes)}, {"attributes", {{"POSITION", id}}}}}}}};
    file.AddNode({{"mesh", file.AddMesh(primitive)}});
    return file;
}

// One encoder setting per test instance. name becomes the instance suffix through the generator
// lambda and is what PrintTo shows.
struct DracoRow {
    const char* name;
    int method;
};

// Lets gtest print a row by its name instead of dumping its bytes in failure messages.
void PrintTo(const DracoRow& row, std::ostream* os) {
    *os << row.name;
}

const DracoRow theDracoRows[] = {
    {"Edgebreaker", draco::MESH_EDGEBREAKER_ENCODING},
    {"Sequential", draco::MESH_SEQUENTIAL_ENCODING},
};

class DracoTwin : public ::testing::TestWithParam<DracoRow> {};

TEST_P(DracoTwin, DrawsThePixelsOfItsUncompressedTwin) {
    const TestFolder folder;
    // Both files come from this one corner list, so any pixel difference can only come from the
    // Draco path.
    const std::vector<float> corners = SteppedBlock();
    PlainTriangles(corners).Write(folder / "plain.glb", GltfStorage::Glb);
    DracoTriangles(corners, GetParam().method).Write(folder / "draco.glb", GltfStorage::Glb);
    const ReadOutcome draco = ReadModelFile(folder / "draco.glb");
    ASSERT_TRUE(draco.read) << draco.reason;
    // Checks the decoded triangle count first (24 for the stepped block). A decoder that lost or
    // added faces fails here even if the two pictures happened to agree.
    EXPECT_EQ(TallyOf(draco.model).triangles, corners.size() / 9);
    ExpectSamePixels(DefaultPicture(folder / "plain.glb"), DefaultPicture(folder / "draco.glb"));
}

INSTANTIATE_TEST_SUITE_P(Rows, DracoTwin, ::testing::ValuesIn(theDracoRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DracoData, ThatCannotBeDecodedIsRefused) {
    const TestFolder folder;
    // Starts from a valid Edgebreaker file so that only the binary data is wrong; the JSON still
    // describes a correct primitive.
    GltfFile file = DracoTriangles(SteppedBlock(), draco::MESH_EDGEBREAKER_ENCODING);
    // Overwrites every byte of the binary chunk, the Draco stream included, with one repeated
    // value.
    std::fill(file.binary.begin(), file.binary.end(), 0x5A);
    file.Write(folder / "broken.glb", GltfStorage::Glb);
    const ReadOutcome outcome = ReadModelFile(folder / "broken.glb");
    EXPECT_FALSE(outcome.read);
    // rfind from position 0 can only match at the very start. This checks that the reason begins
    // with the given text and allows more detail after it.
    EXPECT_EQ(outcome.reason.rfind("malformed glTF file: mesh 0 primitive 0 holds Draco data that "
                                   "cannot be decoded",
                                   0),
              0u)
        << outcome.reason;
}

/// The square of SquareGltf drawn in another mode from its four corners.
struct ModeRow {
    const char* name;
    int mode;
    std::vector<std::uint16_t> order;
};

void PrintTo(const ModeRow& row, std::ostream* os) {
    *os << row.name;
}

// Each order has four indices into the square's corners. The strip takes its two triangles from
// consecutive triples; the fan takes two triangles sharing index 0.
const ModeRow theModeRows[] = {
    {"TriangleStrip", 5, {0, 1, 3, 2}},
    {"TriangleFan", 6, {0, 1, 2, 3}},
};

class PrimitiveMode : public ::testing::TestWithParam<ModeRow> {};

TEST_P(PrimitiveMode, DrawsThePixelsOfPlainTriangles) {
    const TestFolder folder;
    SquareGltf().Write(folder / "triangles.gltf", GltfStorage::DataUri);
    GltfFile other = SquareGltf();
    // Only the mode and a new index accessor change. The positions stay those of the square, so
    // the two pictures must match pixel for pixel.
    other.json["meshes"][0]["primitives"][0]["mode"] = GetParam().mode;
    other.json["meshes"][0]["primitives"][0]["indices"] = other.AddIndices(GetParam().order);
    other.Write(folder / "other.gltf", GltfStorage::DataUri);
    ExpectSamePixels(DefaultPicture(folder / "triangles.gltf"),
                     DefaultPicture(folder / "other.gltf"));
}

INSTANTIATE_TEST_SUITE_P(Rows, PrimitiveMode, ::testing::ValuesIn(theModeRows),
                         [](const auto& info) { return std::string(info.param.name); });

/// Pixels whose colour is mostly red.
std::size_t RedPixels(const ModelData_PixMap& map) {
    std::size_t red = 0;
    for (std::uint32_t y = 0; y < map.Height(); ++y) {
        for (std::uint32_t x = 0; x < map.Width(); ++x) {
            const auto px = PixelAt(map, x, y);
            // A pixel counts as red when its red channel exceeds 100 and green and blue both stay
            // below 40. This leaves room for shading but excludes blue faces and white.
            red += px[0] > 100 && px[1] < 40 && px[2] < 40 ? 1 : 0;
        }
    }
    return red;
}

/// A glTF cube (in glTF's axes) with one face red and the others blue.
GltfFile CubeWithOneRedFace(std::size_t redFace) {
    GltfFile file;
    const std::size_t red =
        file.AddMaterial({{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}});
    const std::size_t blue =
        file.AddMaterial({{"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 1, 1}}}}});
    Json primitives = Json::array();
    const auto faces = CubeFaces();
    // Each face is its own primitive with its own four positions and material, so only the chosen
    // face is red. Face indices follow CubeFaces.
    for (std::size_t f = 0; f < faces.size(); ++f) {
        std::vector<float> corners;
        for (const auto& corner : faces[f]) {
            corners.insert(corners.end(), corner.begin(), corner.end());
        }
        // Indices 0,1,2 and 0,2,3 split the face the same way SteppedBlock does.
        primitives.push_back({{"attributes", {{"POSITION", file.AddPositions(corners)}}},
                              {"indices", file.AddIndices({0, 1, 2, 0, 2, 3})},
                              {"material", f == redFace ? red : blue}});
    }
    // Replaces the meshes list outright so that mesh 0 holds all six primitives.
    file.json["meshes"] = Json::array({{{"primitives", primitives}}});
    file.AddNode({{"mesh", 0}});
    return file;
}

struct FaceRow {
    const char* name;
    std::size_t redFace;
    bool seen;
};

void PrintTo(const FaceRow& row, std::ostream* os) {
    *os << row.name;
}

// glTF's front is +Z, its top +Y.
const FaceRow theFaceRows[] = {
    {"FrontIsSeen", 4, true},
    {"TopIsSeen", 2, true},
    {"BackIsNotSeen", 5, false},
    {"BottomIsNotSeen", 3, false},
};

class GltfDefaultView : public ::testing::TestWithParam<FaceRow> {};

TEST_P(GltfDefaultView, ShowsTheModelFromItsFront) {
    const TestFolder folder;
    CubeWithOneRedFace(GetParam().redFace).Write(folder / "cube.glb", GltfStorage::Glb);
    const ModelData_PixMap picture = DefaultPicture(folder / "cube.glb");
    ASSERT_FALSE(picture.IsNull());
    const PictureOnFailure keep(picture);
    // A face turned away may still colour a few pixels of the outline.
    if (GetParam().seen) {
        // A seen face must cover more than 1/20 of the picture: for a 200 x 200 picture, more than
        // 2000 red pixels.
        EXPECT_GT(RedPixels(picture), picture.Width() * picture.Height() / 20);
    } else {
        // A hidden face must stay under 1/100 of the picture: fewer than 400 red pixels for 200 x
        // 200.
        EXPECT_LT(RedPixels(picture), picture.Width() * picture.Height() / 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GltfDefaultView, ::testing::ValuesIn(theFaceRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjDefaultView, APostTallAlongYStandsUpright) {
    const TestFolder folder;
    // A post 1 x 1 x 8, tall along +Y: its four sides.
    const fs::path post = folder.Write(
        "post.obj", "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nv 0 8 0\nv 1 8 0\nv 1 8 1\nv 0 8 1\n"
                    "f 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
    const ModelData_PixMap picture = DefaultPicture(post);
    ASSERT_FALSE(picture.IsNull());
    const PictureOnFailure keep(picture);
    // Starts from an empty box, with top past the last row and bottom at 0; each non-white pixel
    // widens it.
    std::uint32_t top = picture.Height(), bottom = 0, left = picture.Width(), right = 0;
    for (std::uint32_t y = 0; y < picture.Height(); ++y) {
        for (std::uint32_t x = 0; x < picture.Width(); ++x) {
            const auto px = PixelAt(picture, x, y);
            // Any pixel that is not pure white counts as drawn, shading and edges included.
            if (px[0] != 255 || px[1] != 255 || px[2] != 255) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Fails when nothing was drawn, because top then stays above bottom. This also keeps bottom -
    // top from wrapping as an unsigned value.
    ASSERT_LE(top, bottom);
    // The drawn box must be over three times as tall as it is wide. A post drawn lying across the
    // picture or seen end-on would fail this.
    EXPECT_GT(bottom - top, 3 * (right - left));
}

} // namespace
