// glTF files as their authors wrote them, and as an attacker would: every
// defect of structure is refused with its reason before anything is
// allocated for it, and every way the format allows to say a thing is read.
#include "MeshFiles.hxx"

#include <velmor/ModelData_Part.hxx>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

using namespace velmor;
using namespace velmor::testing;

namespace {

namespace fs = std::filesystem;

/// A change made to the square file of SquareGltf.
using Change = std::function<void(GltfFile&)>;

// Checks the glTF reader against two kinds of file: files that must be refused with an exact
// reason, and files that must read into given numbers of triangles, segments and points. Each
// table row holds a Change, a lambda that edits the JSON and binary of the two-triangle square
// from SquareGltf. The test applies the change and writes the file as GLB, as glTF with its buffer
// in a data: URI, or with the buffer in a file beside it, then reads it with ReadModelFile. A
// third table holds GLB files built word by word from little-endian 32-bit integers, to exercise
// the container's header and chunk checks.
struct RefusedRow {
    const char* name;
    Change change;
    GltfStorage storage;
    std::string reason;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const RefusedRow& row, std::ostream* os) {
    *os << row.name;
}

/// A chain of nodes, each the only child of the one before, depth deep.
Change NestedNodes(std::size_t depth) {
    // The scene's node list and the node array are emptied first, so the chain's numbering starts
    // at 0. With depth 3, node 0 holds node 1, node 1 holds node 2, and node 2 draws mesh 0, so
    // the mesh lies depth levels down.
    return [depth](GltfFile& f) {
        f.json["scenes"][0]["nodes"] = Json::array();
        f.json["nodes"] = Json::array();
        for (std::size_t i = 0; i < depth; ++i) {
            Json node = {{"children", {i + 1}}};
            if (i + 1 == depth) {
                node = {{"mesh", 0}};
            }
            f.AddNode(node, i == 0);
        }
    };
}

// How the reader names the square's only primitive in its messages.
const std::string theSquare = "mesh 0 (\"Square\") primitive 0";

// Each reason is compared in full. In the square's 92-byte buffer, view 0 spans bytes 0 to 48
// (four VEC3 float positions of 12 bytes each), and the index view starts at byte 48.
// MisalignedIndices uses that layout: an offset of 1 puts accessor 1 at byte 49.
const RefusedRow theRefusedRows[] = {
    // Buffers and their URIs.
    {"BadBase64",
     [](GltfFile& f) {
         // '@' is not in the base64 alphabet. The message counts characters from 1, so the third
         // character is reported at 3.
         f.json["buffers"] = {
             {{"byteLength", 4}, {"uri", "data:application/octet-stream;base64,AA@A"}}};
     },
     GltfStorage::External,
     "malformed glTF file: buffer 0: its data: URI is not valid base64 (at character 3)"},
    {"Base64OfImpossibleLength",
     [](GltfFile& f) {
         // Base64 groups of 2, 3 or 4 characters decode to 1, 2 or 3 bytes. Five characters leave
         // a single character after one full group, which cannot make a byte.
         f.json["buffers"] = {
             {{"byteLength", 4}, {"uri", "data:application/octet-stream;base64,AAAAA"}}};
     },
     GltfStorage::External,
     "malformed glTF file: buffer 0: its data: URI is not valid base64 (5 characters cannot be a "
     "whole number of bytes)"},
    {"BufferUriIsTheFolder",
     [](GltfFile& f) {
         // The URI "." names the model's own folder, a directory, so it is refused as not a
         // regular file.
         f.json["buffers"] = {{{"byteLength", 4}, {"uri", "."}}};
     },
     GltfStorage::External, "buffer \".\": not a regular file"},
    {"BufferUriOfAnotherScheme",
     [](GltfFile& f) {
         f.json["buffers"] = {{{"byteLength", 4}, {"uri", "http://localhost/a.bin"}}};
     },
     GltfStorage::External,
     "buffer \"http://localhost/a.bin\": a URI of scheme \"http\" (only files beside the model "
     "and data: URIs are read)"},
    {"BufferLongerThanItsData",
     [](GltfFile& f) {
         // A data: URI without ;base64 carries its text as the bytes, so "abc" is 3 bytes against
         // the 1000 declared.
         f.json["buffers"] = {{{"byteLength", 1000}, {"uri", "data:,abc"}}};
     },
     GltfStorage::External,
     "malformed glTF file: buffer 0 declares 1000 bytes, its data: URI holds 3"},
    {"BufferWithoutUriOutsideAGlb",
     [](GltfFile& f) {
         // External rows that set buffers are written as JSON alone, so no binary chunk exists to
         // supply the missing uri.
         f.json["buffers"] = {{{"byteLength", 4}}};
     },
     GltfStorage::External,
     "malformed glTF file: buffer 0 has no uri and the file no binary chunk to hold it"},
    {"GlbBufferLongerThanItsChunk", [](GltfFile& f) { f.binary.resize(16); }, GltfStorage::Glb,
     "malformed glTF file: buffer view 0 spans bytes 0 to 48 of buffer 0, which holds 16"},
    // Buffer views and accessors against their bytes.
    {"ViewOffsetOfABillion",
     [](GltfFile& f) { f.json["bufferViews"][0]["byteOffset"] = 1000000000; }, GltfStorage::DataUri,
     "malformed glTF file: buffer view 0 spans bytes 1000000000 to 1000000048 of buffer 0, "
     "which holds 92"},
    {"ViewStrideNotAMultipleOfFour",
     [](GltfFile& f) { f.json["bufferViews"][0]["byteStride"] = 6; }, GltfStorage::DataUri,
     "malformed glTF file: buffer view 0 has a byteStride that is not a multiple of 4 from 4 to "
     "252"},
    {"AccessorCountBeyond32Bits",
     [](GltfFile& f) { f.json["accessors"][0]["count"] = (std::uint64_t(1) << 32) + 3; },
     GltfStorage::DataUri,
     "malformed glTF file: accessor 0 needs bytes 0 to 51539607588 of buffer view 0 "
     "(4294967299 elements of 12 bytes), which holds 48"},
    {"IndexCountOfTwoBillionOverSixBytes",
     [](GltfFile& f) {
         // The new three-index view (6 bytes) becomes view 3, and the accessor over it, accessor
         // 3, claims 2147483647 shorts. That is 2147483647 × 2 = 4294967294 bytes, beyond the
         // signed 32-bit range. The row above, 4294967299 × 12 = 51539607588, goes beyond 32 bits
         // altogether. Both messages show the full values.
         const std::size_t view = f.AddView(std::vector<std::uint16_t>{0, 1, 2});
         f.json["meshes"][0]["primitives"][0]["indices"] =
             f.AddAccessor(view, GltfUnsignedShort, 2147483647, "SCALAR");
     },
     GltfStorage::DataUri,
     "malformed glTF file: accessor 3 needs bytes 0 to 4294967294 of buffer view 3 (2147483647 "
     "elements of 2 bytes), which holds 6"},
    {"AccessorOffsetPastItsView", [](GltfFile& f) { f.json["accessors"][0]["byteOffset"] = 40; },
     GltfStorage::DataUri,
     "malformed glTF file: accessor 0 needs bytes 40 to 88 of buffer view 0 (4 elements of 12 "
     "bytes), which holds 48"},
    {"MisalignedIndices", [](GltfFile& f) { f.json["accessors"][1]["byteOffset"] = 1; },
     GltfStorage::DataUri,
     "malformed glTF file: accessor 1 is misaligned: it starts at byte 49 of its buffer with a "
     "stride of 2, not multiples of its 2-byte components"},
    {"AccessorWithoutViewOfTwoBillionElements",
     [](GltfFile& f) {
         // An accessor without a bufferView is made of zeros. The reader accepts at most 16777216
         // such elements, so two billion is refused.
         f.json["accessors"][0].erase("bufferView");
         f.json["accessors"][0]["count"] = 2147483647;
     },
     GltfStorage::DataUri,
     "malformed glTF file: accessor 0 declares 2147483647 elements and no buffer view to hold "
     "them (at most 16777216 are made of nothing)"},
    {"AccessorCountZero", [](GltfFile& f) { f.json["accessors"][0]["count"] = 0; },
     GltfStorage::DataUri, "malformed glTF file: accessor 0 has no valid count"},
    {"AccessorOfUnknownComponentType",
     [](GltfFile& f) { f.json["accessors"][0]["componentType"] = 5124; }, GltfStorage::DataUri,
     "malformed glTF file: accessor 0 has no valid componentType"},
    {"TwoComponentPositions", [](GltfFile& f) { f.json["accessors"][0]["type"] = "VEC2"; },
     GltfStorage::DataUri,
     "malformed glTF file: " + theSquare +
         "'s positions (accessor 0) are a VEC2 of floats, which positions cannot be"},
    {"IndexPastTheVertexCount",
     [](GltfFile& f) {
         // The new index accessor replaces the square's indices. Index 7 is past the 4 vertices,
         // and positions are counted from 1, so the third index is reported at position 3 of 3.
         f.json["meshes"][0]["primitives"][0]["indices"] = f.AddIndices({0, 1, 7});
     },
     GltfStorage::DataUri,
     "malformed glTF file: " + theSquare + ": index 7 (at position 3 of 3) is past its 4 vertices"},
    {"SignedIndices", [](GltfFile& f) { f.json["accessors"][1]["componentType"] = GltfShort; },
     GltfStorage::DataUri,
     "malformed glTF file: index accessor 1 is a SCALAR of shorts, not a SCALAR of unsigned "
     "integers"},
    {"IndicesOfAMissingAccessor",
     [](GltfFile& f) { f.json["meshes"][0]["primitives"][0]["indices"] = 99; },
     GltfStorage::DataUri, "malformed glTF file: accessor 99 does not exist"},
    // Nodes and scenes.
    {"NodeIsItsOwnChild", [](GltfFile& f) { f.json["nodes"][0]["children"] = {0}; },
     GltfStorage::DataUri,
     "malformed glTF file: node 0 is its own ancestor (its children lead back to it)"},
    {"TwoNodesEachTheOthersChild",
     [](GltfFile& f) {
         // Node 0 names node 1 as its child, and the added node 1 names node 0, a cycle of two. As
         // with the one-node cycle, it is reported at node 0.
         f.json["nodes"][0]["children"] = {1};
         f.AddNode({{"children", {0}}}, false);
     },
     GltfStorage::DataUri,
     "malformed glTF file: node 0 is its own ancestor (its children lead back to it)"},
    {"NodesNested100000Deep", NestedNodes(100000), GltfStorage::Glb,
     "malformed glTF file: nodes nested more than 500 levels deep"},
    {"NodesNested501Deep", NestedNodes(501), GltfStorage::DataUri,
     "malformed glTF file: nodes nested more than 500 levels deep"},
    {"SharedNodesPlacingATriangleTwoToThe40Times",
     [](GltfFile& f) {
         // Each of the 40 nodes names node i + 1 twice, so the mesh node 40 is reached by 2^40
         // paths. The nesting is only 41 nodes deep, under the 500 limit; it is the count of
         // placements, past 16777216, that is refused.
         f.json["scenes"][0]["nodes"] = Json::array();
         f.json["nodes"] = Json::array();
         for (std::size_t i = 0; i < 40; ++i) {
             f.AddNode({{"children", {i + 1, i + 1}}}, i == 0);
         }
         f.AddNode({{"mesh", 0}}, false);
     },
     GltfStorage::DataUri,
     "the model is too large to draw: its nodes are placed more than 16777216 times (nodes "
     "shared by several parents are placed once for each)"},
    {"ChildThatDoesNotExist", [](GltfFile& f) { f.json["nodes"][0]["children"] = {5}; },
     GltfStorage::DataUri,
     "malformed glTF file: node 0 (\"Square node\") refers to a node that does not exist"},
    {"MeshThatDoesNotExist", [](GltfFile& f) { f.json["nodes"][0]["mesh"] = 3; },
     GltfStorage::DataUri,
     "malformed glTF file: node 0 (\"Square node\") refers to a mesh that does not exist"},
    {"MatrixOfFifteenNumbers",
     [](GltfFile& f) { f.json["nodes"][0]["matrix"] = std::vector<double>(15, 1.0); },
     GltfStorage::DataUri,
     "malformed glTF file: node 0 (\"Square node\") has a matrix that is not 16 numbers"},
    {"SceneThatDoesNotExist", [](GltfFile& f) { f.json["scene"] = 4; }, GltfStorage::DataUri,
     "malformed glTF file: the scene it names to be drawn does not exist"},
    // The file as a whole.
    {"RequiresAnExtensionNotRead",
     [](GltfFile& f) {
         // KHR_mesh_quantization is read (QuantizedPositions requires it), so the reason names
         // only the second extension.
         f.json["extensionsRequired"] = {"KHR_mesh_quantization", "EXT_meshopt_compression"};
     },
     GltfStorage::DataUri,
     "it requires the glTF extension \"EXT_meshopt_compression\", which is not supported"},
    {"GltfOne", [](GltfFile& f) { f.json["asset"]["version"] = "1.0"; }, GltfStorage::DataUri,
     "it is glTF 1.0 (glTF 2.0 files are read)"},
    {"NoAsset", [](GltfFile& f) { f.json.erase("asset"); }, GltfStorage::DataUri,
     "malformed glTF file: it has no asset version"},
    // Nothing to draw.
    {"OnlyFacesWithoutArea",
     [](GltfFile& f) {
         // Each triangle repeats a single vertex (0, 0, 0 and then 1, 1, 1), so neither has any
         // area.
         f.json["meshes"][0]["primitives"][0]["indices"] = f.AddIndices({0, 0, 0, 1, 1, 1});
     },
     GltfStorage::DataUri,
     "no geometry in the file: its faces have no area and its lines no length"},
    {"EveryPartFullyTransparent",
     [](GltfFile& f) {
         // With BLEND alpha mode, a baseColorFactor whose alpha is 0 makes the square's only part
         // invisible.
         f.json["meshes"][0]["primitives"][0]["material"] =
             f.AddMaterial({{"alphaMode", "BLEND"},
                            {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 0}}}}});
     },
     GltfStorage::DataUri, "no geometry in the file: every part of it is fully transparent"},
    {"NoNodes", [](GltfFile& f) { f.json["scenes"][0]["nodes"] = Json::array(); },
     GltfStorage::DataUri, "no geometry in the file"},
};

class RefusedGltf : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(RefusedGltf, FailsWithItsReason) {
    const TestFolder folder;
    GltfFile file = SquareGltf();
    GetParam().change(file);
    const fs::path path =
        folder / (GetParam().storage == GltfStorage::Glb ? "model.glb" : "model.gltf");
    // External rows that set buffers are written as JSON alone, so the buffer is only what the
    // row's URI names. Every other row is written by Write in the row's storage.
    if (GetParam().storage == GltfStorage::External && file.json.contains("buffers")) {
        std::ofstream(path) << file.json.dump();
    } else {
        file.Write(path, GetParam().storage);
    }
    const ReadOutcome outcome = ReadModelFile(path);
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.reason, GetParam().reason);
    // A refused file must add no roots.
    EXPECT_EQ(outcome.model.NumberOfRoots(), 0u);
}

// The row's name becomes the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, RefusedGltf, ::testing::ValuesIn(theRefusedRows),
                         [](const auto& info) { return std::string(info.param.name); });

/// A GLB file's bytes made by hand.
struct GlbRow {
    const char* name;
    std::vector<unsigned char> bytes;
    std::string reason;
};

void PrintTo(const GlbRow& row, std::ostream* os) {
    *os << row.name;
}

// Each word is stored least significant byte first, as GLB stores its integers: 0x01020304 becomes
// the bytes 04 03 02 01.
std::vector<unsigned char> Words(std::initializer_list<std::uint32_t> words) {
    std::vector<unsigned char> bytes;
    for (std::uint32_t word : words) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<unsigned char>(word >> (8 * i)));
        }
    }
    return bytes;
}

constexpr std::uint32_t theMagic = 0x46546C67;
constexpr std::uint32_t theJson = 0x4E4F534A;

// The GLB header is three words (magic, version, total length); each chunk then has a length word,
// a type word and its data. In LengthPastTheEnd the six words make 24 bytes while the header
// claims 1000. In ChunkPastTheEnd the chunk at byte 12 claims 100 bytes, but only 24 − 20 = 4
// follow its 8-byte header. ChunkHeaderCutOff is 16 bytes long, so only 4 of the chunk header's 8
// bytes are present.
const GlbRow theGlbRows[] = {
    {"ShorterThanItsHeader", Words({theMagic, 2}),
     "truncated GLB file: 8 bytes, fewer than its 12-byte header"},
    {"LengthPastTheEnd", Words({theMagic, 2, 1000, 4, theJson, 0x20207B7D}),
     "truncated GLB file: its header gives a length of 1000 bytes, the file holds 24"},
    {"LengthShortOfTheEnd", Words({theMagic, 2, 16, 4, theJson, 0x20207B7D}),
     "bad GLB length: its header gives 16 bytes, the file holds 24"},
    {"ChunkPastTheEnd", Words({theMagic, 2, 24, 100, theJson, 0x20207B7D}),
     "truncated GLB file: a chunk at byte 12 declares 100 bytes, 4 follow it"},
    {"ChunkHeaderCutOff", Words({theMagic, 2, 16, 4}),
     "truncated GLB file: a chunk header at byte 12 is cut off"},
    {"FirstChunkNotJson", Words({theMagic, 2, 24, 4, 0x004E4942, 0}),
     "bad GLB file: its first chunk is not the JSON chunk"},
    {"VersionOne", Words({theMagic, 1, 12}), "GLB version 1 (only version 2 is read)"},
    {"NoChunks", Words({theMagic, 2, 12}), "truncated GLB file: it has no JSON chunk"},
};

class RefusedGlb : public ::testing::TestWithParam<GlbRow> {};

TEST_P(RefusedGlb, FailsWithItsReason) {
    const TestFolder folder;
    // Write returns the path of the file it wrote, which is then read.
    const ReadOutcome outcome = ReadModelFile(folder.Write("model.glb", GetParam().bytes));
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedGlb, ::testing::ValuesIn(theGlbRows),
                         [](const auto& info) { return std::string(info.param.name); });

/// A file that is read, and what it must draw.
struct ReadRow {
    const char* name;
    Change change;
    GltfStorage storage;
    std::size_t triangles;
    std::size_t segments;
    std::size_t points;
};

void PrintTo(const ReadRow& row, std::ostream* os) {
    *os << row.name;
}

/// The square's primitive drawn in mode from the four corners in order.
Change Mode(int mode, std::vector<std::uint16_t> order) {
    // The new index accessor replaces the square's triangles, so the order of the corners decides
    // what mode draws.
    return [mode, order](GltfFile& f) {
        Json& primitive = f.json["meshes"][0]["primitives"][0];
        primitive["mode"] = mode;
        primitive["indices"] = f.AddIndices(order);
    };
}

Change BufferUri(const std::string& prefix) {
    return [prefix](GltfFile& f) {
        // byteLength is the square's binary size and the bytes follow prefix in base64, so rows
        // differ only in the media type inside prefix.
        f.json["buffers"] = {{{"byteLength", f.binary.size()}, {"uri", prefix + Base64(f.binary)}}};
    };
}

// The counts follow glTF's drawing modes. A strip of 4 indices gives 4 − 2 = 2 triangles, and a
// fan of 4 gives 2. LINES pairs 4 indices into 2 segments, LINE_LOOP closes 4 into 4, and
// LINE_STRIP gives 4 − 1 = 3. The rows without indices draw each vertex in order.
const ReadRow theReadRows[] = {
    {"BufferAsOctetStream", BufferUri("data:application/octet-stream;base64,"),
     GltfStorage::External, 2, 0, 0},
    {"BufferAsGltfBuffer", BufferUri("data:application/gltf-buffer;base64,"), GltfStorage::External,
     2, 0, 0},
    {"BufferOfNoMediaType", BufferUri("data:;base64,"), GltfStorage::External, 2, 0, 0},
    {"BufferBesideTheFile", [](GltfFile&) {}, GltfStorage::External, 2, 0, 0},
    {"Glb", [](GltfFile&) {}, GltfStorage::Glb, 2, 0, 0},
    {"TriangleStrip", Mode(5, {0, 1, 3, 2}), GltfStorage::DataUri, 2, 0, 0},
    {"TriangleFan", Mode(6, {0, 1, 2, 3}), GltfStorage::DataUri, 2, 0, 0},
    {"Lines", Mode(1, {0, 1, 2, 3}), GltfStorage::DataUri, 0, 2, 0},
    {"LineLoop", Mode(2, {0, 1, 2, 3}), GltfStorage::DataUri, 0, 4, 0},
    {"LineStrip", Mode(3, {0, 1, 2, 3}), GltfStorage::DataUri, 0, 3, 0},
    {"PointsOfIndices", Mode(0, {0, 2}), GltfStorage::DataUri, 0, 0, 2},
    {"PointsWithoutIndices",
     [](GltfFile& f) {
         f.json["meshes"][0]["primitives"][0]["mode"] = 0;
         // Without indices, mode 0 draws each of the 4 vertices as one point.
         f.json["meshes"][0]["primitives"][0].erase("indices");
     },
     GltfStorage::DataUri, 0, 0, 4},
    {"TrianglesWithoutIndices",
     [](GltfFile& f) {
         f.json["meshes"][0]["primitives"][0].erase("indices");
         // Without indices the first count vertices are taken in order, so count 3 gives one
         // triangle from the first three corners.
         f.json["accessors"][0]["count"] = 3;
     },
     GltfStorage::DataUri, 1, 0, 0},
    {"QuantizedPositions",
     [](GltfFile& f) {
         f.json["extensionsUsed"] = {"KHR_mesh_quantization"};
         f.json["extensionsRequired"] = {"KHR_mesh_quantization"};
         const std::vector<std::uint16_t> corners = {0, 0, 0, 0, 1, 0, 0, 0,
                                                     1, 1, 0, 0, 0, 1, 0, 0};
         // Positions become unsigned shorts with an 8-byte stride: each corner is three shorts
         // plus one padding short, since a stride must be a multiple of 4.
         f.json["accessors"][0] = {{"bufferView", f.AddView(corners, 8)},
                                   {"componentType", GltfUnsignedShort},
                                   {"count", 4},
                                   {"type", "VEC3"}};
     },
     GltfStorage::DataUri, 2, 0, 0},
    {"SparsePositions",
     [](GltfFile& f) {
         // The last corner moves from (0, 1, 0) to (0, 2, 0).
         const std::size_t indices = f.AddView(std::vector<std::uint16_t>{3});
         // One sparse substitution: element 3 of accessor 0 takes the values in this view.
         const std::size_t values = f.AddView(std::vector<float>{0, 2, 0});
         f.json["accessors"][0]["sparse"] = {
             {"count", 1},
             {"indices", {{"bufferView", indices}, {"componentType", GltfUnsignedShort}}},
             {"values", {{"bufferView", values}}}};
     },
     GltfStorage::DataUri, 2, 0, 0},
    {"TwoRequiredExtensionsThatAreRead",
     [](GltfFile& f) {
         // Both extensions are required and both are read, so the file loads with no warnings.
         f.json["extensionsRequired"] = {"KHR_texture_transform", "KHR_materials_unlit"};
     },
     GltfStorage::DataUri, 2, 0, 0},
    {"NodesNested500Deep", NestedNodes(500), GltfStorage::DataUri, 2, 0, 0},
    {"NoScenesDrawsNodesWithoutParents",
     [](GltfFile& f) {
         // With neither scene nor scenes, the nodes that no other node names as a child are drawn.
         f.json.erase("scene");
         f.json.erase("scenes");
     },
     GltfStorage::DataUri, 2, 0, 0},
    {"OneNodeSharedThreeWays",
     [](GltfFile& f) {
         // Node 0 draws the square and holds child node 1, a second square moved 5 along x, so
         // each placement of node 0 draws 2 + 2 triangles. The scene places node 0 twice, giving 2
         // × 4 = 8.
         f.json["scenes"][0]["nodes"] = {0, 0};
         f.json["nodes"][0]["children"] = {1};
         f.AddNode({{"mesh", 0}, {"translation", {5, 0, 0}}}, false);
     },
     GltfStorage::DataUri, 8, 0, 0},
};

class ReadGltf : public ::testing::TestWithParam<ReadRow> {};

TEST_P(ReadGltf, DrawsWhatTheFileHolds) {
    const TestFolder folder;
    GltfFile file = SquareGltf();
    GetParam().change(file);
    const fs::path path =
        folder / (GetParam().storage == GltfStorage::Glb ? "model.glb" : "model.gltf");
    // Rows that set buffers themselves are written as JSON alone; the rest are written by Write in
    // the row's storage.
    if (file.json.contains("buffers")) {
        std::ofstream(path) << file.json.dump();
    } else {
        file.Write(path, GetParam().storage);
    }
    const ReadOutcome outcome = ReadModelFile(path);
    ASSERT_TRUE(outcome.read) << outcome.reason;
    // A file that is read must also raise no warning.
    EXPECT_EQ(outcome.warnings, std::vector<std::string>());
    const MeshTally tally = TallyOf(outcome.model);
    EXPECT_EQ(tally.triangles, GetParam().triangles);
    EXPECT_EQ(tally.segments, GetParam().segments);
    EXPECT_EQ(tally.points, GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadGltf, ::testing::ValuesIn(theReadRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
