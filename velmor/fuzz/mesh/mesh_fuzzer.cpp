// The glTF and OBJ readers on small valid files changed the ways attackers
// change them, and on raw files. The first byte picks the input's kind:
//   'g', 'b', 'o': the rest is a .gltf, .glb or .obj file as it is;
//   'G', 'O': the rest steers changes to a small valid glTF (a textured
//   square, written as .gltf, .glb or with its buffer beside it) or OBJ
//   (a square with a material library): values of counts, offsets, types,
//   indices and references set to edge values, members removed, nodes made
//   cycles, chains or shared, bytes of the buffer cut or flipped, OBJ words
//   replaced, faces of thousands of corners added, text turned to UTF-16;
//   any other byte: a raw file of the kind byte % 3 picks.
// Checked each run: a failed read leaves the model alone and gives one line
// naming the file; a read brings at least one root, and every set it brings
// has indices within its points, finite points and texture coordinates,
// and colours in 0..1.
#include "../common/ReaderContract.hxx"

#include <velmor/Base_FileName.hxx>
#include <velmor/Base_Logger.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace velmor;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Prints which invariant broke and the offending detail, then aborts so the fuzzer records the
// input as a crash. It is also handed to CheckRead at the end of each run, so the reader checks
// report through the same path.
[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "invariant broken: %s\n  %s\n", what, detail.c_str());
    std::abort();
}

// The test is written negated so that a NaN component fails too, since every comparison with NaN
// is false. Each of the four components Value(0) to Value(3) must lie in 0..1 inclusive.
void checkColor(const ModelData_Color& color, const char* what) {
    for (int i = 0; i < 4; ++i) {
        if (!(color.Value(i) >= 0.0f && color.Value(i) <= 1.0f)) {
            fail(what, "component " + std::to_string(i) + " is " + std::to_string(color.Value(i)));
        }
    }
}

// Shared by triangle, line and point sets, which all offer Points, HasColor, Color and
// PointColors. A NaN or infinite coordinate fails. The set's single colour is checked only when
// HasColor says it has one, while each per-point colour is always checked.
template <class Set> void checkPointsAndColors(const Set& set, const char* what) {
    for (const ModelData_Point& p : set.Points()) {
        if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z())) {
            fail(what, "a point is not finite");
        }
    }
    if (set.HasColor()) {
        checkColor(set.Color(), what);
    }
    for (const ModelData_Color& c : set.PointColors()) {
        checkColor(c, what);
    }
}

// Each element is a range of 32-bit indices, either a triangle or a segment. An index equal to or
// above the point count fails: with 4 points, index 4 fails. With zero points, any element that
// holds an index fails.
template <class Indices>
void checkIndices(const Indices& elements, std::size_t points, const char* what) {
    for (const auto& element : elements) {
        for (const std::uint32_t index : element) {
            if (index >= points) {
                fail(what, "index " + std::to_string(index) + " of " + std::to_string(points) +
                               " points");
            }
        }
    }
}

// A model visitor that checks every part it is handed. For each representation it checks the
// triangle, line and point sets of its poly form.
class SetChecker : public ModelData_Model::ElementVisitor {
public:
    void operator()(const ModelData_Part& part) override {
        for (const ModelData_Representation& r : part.Representations()) {
            const ModelData_PolyRepresentation poly = ModelData_PolyRepresentation::Cast(r);
            // Each loop tests IsNull again, so a representation whose cast gives a null handle is
            // skipped.
            for (std::size_t i = 0; !poly.IsNull() && i < poly.NumberOfTriangleSets(); ++i) {
                const ModelData_PolyTriangleSet& set = poly.TriangleSet(i);
                checkPointsAndColors(set, "triangle set");
                checkIndices(set.Triangles(), set.Points().size(), "triangle");
                // Only triangle sets carry texture coordinates, and both values of each must be
                // finite.
                for (const ModelData_XY& uv : set.TextureCoordinates()) {
                    if (!std::isfinite(uv.X()) || !std::isfinite(uv.Y())) {
                        fail("texture coordinate", "not finite");
                    }
                }
            }
            for (std::size_t i = 0; !poly.IsNull() && i < poly.NumberOfLineSets(); ++i) {
                const ModelData_PolyLineSet& set = poly.LineSet(i);
                checkPointsAndColors(set, "line set");
                checkIndices(set.Segments(), set.Points().size(), "segment");
            }
            // Point sets have no indices, so only their points and colours are checked.
            for (std::size_t i = 0; !poly.IsNull() && i < poly.NumberOfPointSets(); ++i) {
                checkPointsAndColors(poly.PointSet(i), "point set");
            }
        }
    }
};

/// The folder the inputs are written to, removed when the process ends.
struct InputFolder {
    // The process id in the name gives parallel fuzzing processes separate folders.
    // create_directories also succeeds when the folder already exists.
    InputFolder()
        : path(fs::temp_directory_path() / ("velmor-mesh-fuzz-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    // The error_code overload never throws, so a folder that is already gone cannot end the
    // process from a destructor.
    ~InputFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// The temporary stream is closed at the end of the statement, so the file is complete before the
// reader opens it. Existing content is truncated.
void writeFile(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// ---- glTF: a textured square, and what is done to it ----------------------

/// The square's JSON and buffer: positions (accessor 0), unsigned short
/// indices (1), texture coordinates (2), a 1 x 1 PNG image in view 3.
struct GltfSeed {
    // The glTF document. The buffers member is added later, by WriteChangedGltf or by a change.
    Json json;
    // The single buffer's bytes. Every view starts at a multiple of 4 because add pads with zeros.
    std::vector<unsigned char> binary;
};

// Builds the square by appending four views in order. Positions take 48 bytes at offset 0, indices
// 12 bytes at offset 48, and texture coordinates 32 bytes at offset 60. The image then starts at
// offset 92.
GltfSeed SquareSeed() {
    GltfSeed seed;
    const float positions[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    const float uvs[] = {0, 1, 1, 1, 1, 0, 0, 0};
    // A 1 x 1 red PNG.
    const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
        0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9, 0xFE, 0x92,
        0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The view's byteOffset is taken before the bytes are inserted, so it marks where they begin.
    // The padding that follows keeps the next view aligned.
    auto add = [&](const void* data, std::size_t size) {
        Json view = {{"buffer", 0}, {"byteOffset", seed.binary.size()}, {"byteLength", size}};
        const auto* bytes = static_cast<const unsigned char*>(data);
        seed.binary.insert(seed.binary.end(), bytes, bytes + size);
        while (seed.binary.size() % 4 != 0) {
            seed.binary.push_back(0);
        }
        seed.json["bufferViews"].push_back(view);
    };
    add(positions, sizeof positions);
    add(indices, sizeof indices);
    add(uvs, sizeof uvs);
    add(png, sizeof png);
    seed.json["asset"] = {{"version", "2.0"}};
    seed.json["accessors"] = {
        {{"bufferView", 0}, {"componentType", 5126}, {"count", 4}, {"type", "VEC3"}},
        {{"bufferView", 1}, {"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}},
        {{"bufferView", 2}, {"componentType", 5126}, {"count", 4}, {"type", "VEC2"}}};
    seed.json["images"] = {{{"bufferView", 3}, {"mimeType", "image/png"}}};
    seed.json["textures"] = {{{"source", 0}}};
    seed.json["materials"] = {
        {{"pbrMetallicRoughness",
          {{"baseColorFactor", {1, 1, 1, 1}}, {"baseColorTexture", {{"index", 0}}}}}}};
    seed.json["meshes"] = {{{"primitives",
                             {{{"attributes", {{"POSITION", 0}, {"TEXCOORD_0", 2}}},
                               {"indices", 1},
                               {"material", 0}}}}}};
    // Node 0 holds the mesh and node 1 lists it as a child. The scene names only node 1, so the
    // mesh is reached only through a child link.
    seed.json["nodes"] = {{{"mesh", 0}}, {{"children", {0}}}};
    seed.json["scenes"] = {{{"nodes", {1}}}};
    seed.json["scene"] = 0;
    return seed;
}

/// A value attackers like.
Json EdgeValue(FuzzedDataProvider& in) {
    // A fixed mix of small counts, type codes, large and overflowing integers, a fraction, a huge
    // double, type names, paths, data URIs, null and empty containers. This lets any key receive a
    // value of the wrong kind as well as the wrong size.
    static const Json theValues[] = {0,
                                     1,
                                     2,
                                     3,
                                     4,
                                     6,
                                     255,
                                     5120,
                                     5123,
                                     5125,
                                     65535,
                                     2147483647,
                                     4294967295u,
                                     std::uint64_t(4294967299u),
                                     1000000000,
                                     std::uint64_t(1) << 53,
                                     -1,
                                     1.5,
                                     1e300,
                                     "VEC2",
                                     "MAT4",
                                     ".",
                                     "/dev/zero",
                                     "/dev/stdin",
                                     "../buffer.bin",
                                     "data:application/gltf-buffer;base64,AAAA",
                                     "data:;base64,@@",
                                     Json(),
                                     Json::array(),
                                     Json::object()};
    // Half the time a table entry is used, otherwise any signed 64-bit integer.
    if (in.ConsumeBool()) {
        return theValues[in.ConsumeIntegralInRange<std::size_t>(0, std::size(theValues) - 1)];
    }
    return in.ConsumeIntegral<std::int64_t>();
}

/// One of the objects of root's array (accessors, bufferViews, ...), or null.
Json* Pick(Json& root, const char* array, FuzzedDataProvider& in) {
    // Returns null when the member is absent, is not an array, or is empty. Otherwise it picks an
    // index in 0..size-1 and returns null unless that element is still an object, since earlier
    // changes may have replaced it.
    if (!root.contains(array) || !root[array].is_array() || root[array].empty()) {
        return nullptr;
    }
    Json& item = root[array][in.ConsumeIntegralInRange<std::size_t>(0, root[array].size() - 1)];
    return item.is_object() ? &item : nullptr;
}

void ChangeGltf(GltfSeed& seed, FuzzedDataProvider& in) {
    static const char* const theAccessorKeys[] = {
        "count", "byteOffset", "componentType", "type", "bufferView", "normalized", "sparse"};
    static const char* const theViewKeys[] = {"byteOffset", "byteLength", "byteStride", "buffer"};
    static const char* const theNodeKeys[] = {"children", "mesh",     "matrix",
                                              "scale",    "rotation", "translation"};
    static const char* const thePrimitiveKeys[] = {"mode", "indices", "material"};
    Json& json = seed.json;
    // Twelve kinds of change; 11 falls to the default, which removes a member.
    switch (in.ConsumeIntegralInRange(0, 11)) {
    case 0:
        if (Json* accessor = Pick(json, "accessors", in)) {
            (*accessor)[in.PickValueInArray(theAccessorKeys)] = EdgeValue(in);
        }
        break;
    case 1:
        if (Json* view = Pick(json, "bufferViews", in)) {
            (*view)[in.PickValueInArray(theViewKeys)] = EdgeValue(in);
        }
        break;
    case 2:
        if (Json* node = Pick(json, "nodes", in)) {
            (*node)[in.PickValueInArray(theNodeKeys)] = EdgeValue(in);
        }
        break;
    // The bound includes the node count itself, so the new child may name a node one past the
    // last. If children was earlier set to a non-array value, push_back throws and
    // WriteChangedGltf drops the change.
    case 3: {
        // A child that closes a cycle, or one shared by another parent.
        Json* node = Pick(json, "nodes", in);
        if (node != nullptr) {
            (*node)["children"].push_back(
                in.ConsumeIntegralInRange<std::size_t>(0, json["nodes"].size()));
        }
        break;
    }
    // The nodes go after the existing ones and each lists the next; the last points back to node
    // 0, the mesh node. With twice set, every level doubles the paths, so length n places the mesh
    // 2^n times. Example: length 3 with 2 existing nodes gives 2→3, 3→4, 4→0.
    case 4: {
        // A chain of nodes, or a ladder of nodes each placing the next twice.
        const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(1, 2000);
        const bool twice = in.ConsumeBool();
        const std::size_t first = json["nodes"].size();
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t next = i + 1 < length ? first + i + 1 : 0;
            json["nodes"].push_back({{"children", twice ? Json{next, next} : Json{next}}});
        }
        json["scenes"][0]["nodes"].push_back(first);
        break;
    }
    // The is_object check skips the change when earlier removals or edge values left something
    // else in place of the first primitive.
    case 5: {
        Json& primitive = json["meshes"][0]["primitives"][0];
        if (primitive.is_object()) {
            primitive[in.PickValueInArray(thePrimitiveKeys)] = EdgeValue(in);
        }
        break;
    }
    // COLOR_0 is absent from the seed, so choosing it adds a colour attribute whose reference is
    // an edge value. Choosing POSITION replaces the real reference.
    case 6:
        json["meshes"][0]["primitives"][0]["attributes"]
            [in.ConsumeBool() ? "POSITION" : "COLOR_0"] = EdgeValue(in);
        break;
    // A random name, up to 40 characters, that the reader is told it must support.
    case 7:
        json["extensionsRequired"].push_back(in.ConsumeRandomLengthString(40));
        break;
    // Cuts the buffer to any length from 0 to its full size, so views may reach past its end.
    // byteLength is filled in afterwards from the cut size unless case 10 already set buffers.
    case 8:
        if (!seed.binary.empty()) {
            seed.binary.resize(in.ConsumeIntegralInRange<std::size_t>(0, seed.binary.size()));
        }
        break;
    // Flips bits of one byte; a value of 0 leaves it unchanged.
    case 9:
        if (!seed.binary.empty()) {
            seed.binary[in.ConsumeIntegralInRange<std::size_t>(0, seed.binary.size() - 1)] ^=
                in.ConsumeIntegral<unsigned char>();
        }
        break;
    // Because buffers now exists, WriteChangedGltf leaves it alone, so both byteLength and uri
    // keep their edge values.
    case 10:
        json["buffers"] = {{{"byteLength", EdgeValue(in)}, {"uri", EdgeValue(in)}}};
        break;
    // Removes the first member of a picked item. nlohmann::json keeps object keys sorted, so for
    // accessor 0 of the seed this removes bufferView.
    default: {
        static const char* const theArrays[] = {"accessors", "bufferViews", "nodes",   "meshes",
                                                "materials", "images",      "textures"};
        const char* array = in.PickValueInArray(theArrays);
        if (Json* item = Pick(json, array, in); item != nullptr && !item->empty()) {
            item->erase(item->begin());
        }
        break;
    }
    }
}

// Lays out a 12-byte header and two chunks, each with an 8-byte header, all words little-endian.
// That is why the total is 28 plus both padded payloads. Example: a 10-byte text and a 95-byte
// buffer pad to 12 and 96, giving 136.
std::vector<unsigned char> GlbOf(const std::string& text, const std::vector<unsigned char>& bin) {
    std::vector<unsigned char> out;
    auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    };
    // JSON is padded with spaces and the buffer with zeros, so each chunk length is a multiple of
    // 4.
    std::string json = text;
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    std::vector<unsigned char> binary = bin;
    while (binary.size() % 4 != 0) {
        binary.push_back(0);
    }
    word(0x46546C67);
    word(2);
    word(std::uint32_t(28 + json.size() + binary.size()));
    word(std::uint32_t(json.size()));
    word(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    word(std::uint32_t(binary.size()));
    word(0x004E4942);
    out.insert(out.end(), binary.begin(), binary.end());
    return out;
}

/// Writes the changed square into folder; the model's path.
fs::path WriteChangedGltf(FuzzedDataProvider& in, const fs::path& folder) {
    GltfSeed seed = SquareSeed();
    const int storage = in.ConsumeIntegralInRange(0, 2);
    for (int changes = in.ConsumeIntegralInRange(1, 6); changes > 0; --changes) {
        // A change that no longer fits (children made a number, then added
        // to) is left out.
        try {
            ChangeGltf(seed, in);
        } catch (const Json::exception&) {
        }
    }
    // Only filled in when case 10 did not already supply buffers. byteLength is the buffer's size
    // after any cut.
    if (!seed.json.contains("buffers")) {
        if (storage == 0) {
            seed.json["buffers"] = {{{"byteLength", seed.binary.size()}}};
        } else if (storage == 1) {
            seed.json["buffers"] = {{{"byteLength", seed.binary.size()}, {"uri", "buffer.bin"}}};
        } else {
            // Standard base64: each 3 bytes give 4 characters, and a short last group is padded
            // with '='. Example: a 4-byte buffer gives 8 characters ending in "==".
            static const char theAlphabet[] =
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            std::string uri = "data:application/octet-stream;base64,";
            for (std::size_t i = 0; i < seed.binary.size(); i += 3) {
                const std::uint32_t group =
                    std::uint32_t(seed.binary[i]) << 16 |
                    (i + 1 < seed.binary.size() ? std::uint32_t(seed.binary[i + 1]) << 8 : 0) |
                    (i + 2 < seed.binary.size() ? std::uint32_t(seed.binary[i + 2]) : 0);
                uri += theAlphabet[(group >> 18) & 63];
                uri += theAlphabet[(group >> 12) & 63];
                uri += i + 1 < seed.binary.size() ? theAlphabet[(group >> 6) & 63] : '=';
                uri += i + 2 < seed.binary.size() ? theAlphabet[group & 63] : '=';
            }
            seed.json["buffers"] = {{{"byteLength", seed.binary.size()}, {"uri", uri}}};
        }
    }
    // Written in every form, so any uri that resolves to buffer.bin, set by the seed or by a
    // change, finds it.
    writeFile(folder / "buffer.bin", seed.binary.data(), seed.binary.size());
    // Random strings need not be UTF-8: such bytes are written as U+FFFD.
    const std::string text = seed.json.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (storage == 0) {
        const std::vector<unsigned char> glb = GlbOf(text, seed.binary);
        writeFile(folder / "model.glb", glb.data(), glb.size());
        return folder / "model.glb";
    }
    writeFile(folder / "model.gltf", text.data(), text.size());
    return folder / "model.gltf";
}

// ---- OBJ: a textured square with a material library -----------------------

fs::path WriteChangedObj(FuzzedDataProvider& in, const fs::path& folder) {
    std::vector<std::string> lines = {"mtllib square.mtl",
                                      "o square",
                                      "v 0 0 0 1 0 0",
                                      "v 1 0 0 0 1 0",
                                      "v 1 1 0 0 0 1",
                                      "v 0 1 0 1 1 1",
                                      "vt 0 0",
                                      "vt 1 0",
                                      "vt 1 1",
                                      "vt 0 1",
                                      "vn 0 0 1",
                                      "usemtl red",
                                      "f 1/1/1 2/2/1 3/3/1 4/4/1",
                                      "l 1 2 3",
                                      "p 4"};
    static const char* const theWords[] = {"0",
                                           "-1",
                                           "-99",
                                           "4294967295",
                                           "4294967299",
                                           "-4294967299",
                                           "99999999999999999999",
                                           "nan",
                                           "inf",
                                           "1e400",
                                           "1//1",
                                           "//",
                                           "/",
                                           "1/99/1",
                                           "\\",
                                           "/dev/zero",
                                           "/dev/stdin",
                                           "../square.mtl",
                                           "missing.mtl"};
    static const char* const theLines[] = {"mtllib /dev/zero", "mtllib ..", "usemtl missing",
                                           "g second",         "f 1",       "curv 0 1 1 2",
                                           "vt nan nan",       "vn 0 0 0"};
    bool utf16 = false;
    for (int changes = in.ConsumeIntegralInRange(1, 6); changes > 0; --changes) {
        switch (in.ConsumeIntegralInRange(0, 4)) {
        // Word starts are non-space characters at the start of the line or after a space. The
        // range begins at 1, so the keyword itself is never replaced, and lines of one word or
        // none stay as they are. For "f 1/1/1 2/2/1 3/3/1 4/4/1" the starts are 0, 2, 8, 14 and
        // 20, and picking 8 replaces "2/2/1".
        case 0: {
            // One word of a line replaced.
            std::string& line = lines[in.ConsumeIntegralInRange<std::size_t>(0, lines.size() - 1)];
            std::vector<std::size_t> starts;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] != ' ' && (i == 0 || line[i - 1] == ' ')) {
                    starts.push_back(i);
                }
            }
            if (starts.size() > 1) {
                const std::size_t start =
                    starts[in.ConsumeIntegralInRange<std::size_t>(1, starts.size() - 1)];
                const std::size_t end = line.find(' ', start);
                line.replace(start, end == std::string::npos ? std::string::npos : end - start,
                             in.PickValueInArray(theWords));
            }
            break;
        }
        // first stays 5 on every pass, the index after the seed's four vertices. A second
        // polygon's face therefore names the first polygon's vertices from index 5 on, not its
        // own.
        case 1: {
            // A polygon of many corners: on a circle, or a star.
            const std::size_t corners = in.ConsumeIntegralInRange<std::size_t>(3, 5000);
            const bool star = in.ConsumeBool();
            const std::size_t first = 5;
            for (std::size_t i = 0; i < corners; ++i) {
                // Corners are spaced evenly on the circle at z = 1. In a star, odd corners sit at
                // half radius, which makes the polygon non-convex.
                const double angle = 6.283185307179586 * double(i) / double(corners);
                const double radius = star && i % 2 == 1 ? 0.5 : 1.0;
                lines.push_back("v " + std::to_string(radius * std::cos(angle)) + " " +
                                std::to_string(radius * std::sin(angle)) + " 1");
            }
            std::string face = "f";
            for (std::size_t i = 0; i < corners; ++i) {
                face += " " + std::to_string(first + i);
            }
            lines.push_back(face);
            break;
        }
        // The position runs up to the line count inclusive, so the line may also go at the end.
        case 2:
            lines.insert(lines.begin() + in.ConsumeIntegralInRange<std::ptrdiff_t>(
                                             0, std::ptrdiff_t(lines.size())),
                         in.PickValueInArray(theLines));
            break;
        case 3:
            // A random line of up to 80 characters; it may be empty or hold no spaces.
            lines.push_back(in.ConsumeRandomLengthString(80));
            break;
        // Toggles, so an even number of these changes leaves the text as UTF-8.
        default:
            utf16 = !utf16;
            break;
        }
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    // The red channel comes from any double, including huge or non-finite ones printed by
    // to_string, and the dissolve value from 0..1. The texture map names texture.png with a scale
    // option.
    const std::string library =
        "newmtl red\nKd " + std::to_string(in.ConsumeFloatingPoint<double>()) + " 0 0\nd " +
        std::to_string(in.ConsumeProbability<double>()) + "\nmap_Kd -s 2 2 1 texture.png\n";
    writeFile(folder / "square.mtl", library.data(), library.size());
    // Twelve is the length of the literal without its terminator. The file is not an image, so
    // texture loading meets bad data.
    writeFile(folder / "texture.png", "not an image", 12);
    // Each byte becomes one little-endian 16-bit unit after the FF FE byte order mark. The
    // material library is left in its original encoding.
    if (utf16) {
        std::string wide = "\xFF\xFE";
        for (const char c : text) {
            wide += c;
            wide += '\0';
        }
        text = wide;
    }
    writeFile(folder / "model.obj", text.data(), text.size());
    return folder / "model.obj";
}

} // namespace

// The static initialiser runs once per process: it turns off console logging, prepares the reader
// with a .gltf name, and creates the folder. The folder is removed when the process exits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const InputFolder folder = [] {
        Base_Logger::GlobalInstance().SetConsoleOutput(false);
        ModelData_ModelReader::PrepareReaderFor(Base_UTF16String("a.gltf"));
        return InputFolder();
    }();
    // An empty input has no kind byte, so nothing is read.
    if (size == 0) {
        return 0;
    }
    // Clears the previous run's files so that a stale buffer.bin, square.mtl or texture cannot be
    // found by this run's model.
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        std::error_code ignored;
        fs::remove(entry.path(), ignored);
    }
    fs::path path;
    // The provider sees only the bytes after the kind byte.
    FuzzedDataProvider in(data + 1, size - 1);
    switch (data[0]) {
    case 'G':
        path = WriteChangedGltf(in, folder.path);
        break;
    case 'O':
        path = WriteChangedObj(in, folder.path);
        break;
    default: {
        static const char* const theNames[] = {"model.gltf", "model.glb", "model.obj"};
        // g, b and o pick explicitly, and any other byte picks by byte % 3. Example: 'x' is 120,
        // and 120 % 3 is 0, so the raw bytes become model.gltf.
        const int kind = data[0] == 'g' ? 0 : data[0] == 'b' ? 1 : data[0] == 'o' ? 2 : data[0] % 3;
        path = folder.path / theNames[kind];
        writeFile(path, data + 1, size - 1);
        break;
    }
    }

    SetChecker checker;
    // The read and the checks on its result happen in CheckRead, which receives the visitor for
    // the sets and fail for reporting.
    velmor::fuzz::CheckRead(path, checker, fail);
    return 0;
}
