/*
 * Builds glTF 2.0 test files in memory and reports what the model reader makes of files. GltfFile
 * holds the JSON document and one binary buffer. Views, accessors, meshes, nodes, materials and
 * textures refer to one another by the indices the Add methods return, and the buffer entry is
 * only added when the file is written: as an embedded data URI, as a GLB container, or as JSON
 * beside a separate buffer file. TestFolder gives each test its own temporary folder. TallyOf
 * walks a model and places every point by the instance transforms above it, and ReadModelFile
 * strips the file name prefix from the reader's messages.
 */
#include "MeshFiles.hxx"

#include <velmor/Base_FileName.hxx>
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace velmor::testing {

namespace fs = std::filesystem;

// Starts with one scene, listed as the default scene 0, whose node list AddNode fills.
GltfFile::GltfFile() {
    json = {{"asset", {{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", Json::array({{{"nodes", Json::array()}}})}};
}

// Pads the buffer with zeros to a multiple of 4 before appending, so every view starts aligned.
// For example, with 6 bytes stored, two zeros are added and the view's byteOffset is 8. A stride
// of 0 leaves byteStride out, and the return value is the view's index.
std::size_t GltfFile::AddView(const void* data, std::size_t size, std::size_t stride) {
    while (binary.size() % 4 != 0) {
        binary.push_back(0);
    }
    Json view = {{"buffer", 0}, {"byteOffset", binary.size()}, {"byteLength", size}};
    if (stride != 0) {
        view["byteStride"] = stride;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    binary.insert(binary.end(), bytes, bytes + size);
    json["bufferViews"].push_back(view);
    return json["bufferViews"].size() - 1;
}

// byteOffset and normalized are written only when they differ from glTF's defaults of 0 and false.
std::size_t GltfFile::AddAccessor(std::size_t view, unsigned componentType, std::size_t count,
                                  const std::string& type, std::size_t byteOffset,
                                  bool normalized) {
    Json accessor = {
        {"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
    if (byteOffset != 0) {
        accessor["byteOffset"] = byteOffset;
    }
    if (normalized) {
        accessor["normalized"] = true;
    }
    json["accessors"].push_back(accessor);
    return json["accessors"].size() - 1;
}

// glTF requires per-axis min and max on POSITION accessors; i % 3 picks the axis, so value 4 is
// the y of the second point. With no values the bounds stay at ±1e30.
std::size_t GltfFile::AddPositions(const std::vector<float>& xyz) {
    const std::size_t accessor = AddFloats(xyz, "VEC3");
    std::vector<float> low(3, 1e30f), high(3, -1e30f);
    for (std::size_t i = 0; i < xyz.size(); ++i) {
        low[i % 3] = std::min(low[i % 3], xyz[i]);
        high[i % 3] = std::max(high[i % 3], xyz[i]);
    }
    json["accessors"][accessor]["min"] = low;
    json["accessors"][accessor]["max"] = high;
    return accessor;
}

std::size_t GltfFile::AddFloats(const std::vector<float>& values, const std::string& type) {
    // Any type other than SCALAR, VEC2 or VEC3 counts as 4 components. The element count rounds
    // down, so 8 floats as VEC2 give 4 elements.
    const std::size_t components = type == "SCALAR" ? 1
                                   : type == "VEC2" ? 2
                                   : type == "VEC3" ? 3
                                                    : 4;
    return AddAccessor(AddView(values), GltfFloat, values.size() / components, type);
}

// 16-bit indices reach only 65535; AddIndices32 is for larger meshes.
std::size_t GltfFile::AddIndices(const std::vector<std::uint16_t>& indices) {
    return AddAccessor(AddView(indices), GltfUnsignedShort, indices.size(), "SCALAR");
}

std::size_t GltfFile::AddIndices32(const std::vector<std::uint32_t>& indices) {
    return AddAccessor(AddView(indices), GltfUnsignedInt, indices.size(), "SCALAR");
}

// Each mesh holds exactly one primitive; an empty name leaves the name out.
std::size_t GltfFile::AddMesh(const Json& primitive, const std::string& name) {
    Json mesh = {{"primitives", Json::array({primitive})}};
    if (!name.empty()) {
        mesh["name"] = name;
    }
    json["meshes"].push_back(mesh);
    return json["meshes"].size() - 1;
}

std::size_t GltfFile::AddNode(const Json& node, bool root) {
    json["nodes"].push_back(node);
    const std::size_t index = json["nodes"].size() - 1;
    // Only a root node is listed in scene 0.
    if (root) {
        json["scenes"][0]["nodes"].push_back(index);
    }
    return index;
}

std::size_t GltfFile::AddMaterial(const Json& material) {
    json["materials"].push_back(material);
    return json["materials"].size() - 1;
}

// The PNG bytes go into the shared buffer as a view, and the image refers to that view. A null
// sampler leaves the texture without one.
std::size_t GltfFile::AddEmbeddedTexture(const std::vector<unsigned char>& png,
                                         const Json& sampler) {
    const std::size_t view = AddView(png);
    json["images"].push_back({{"bufferView", view}, {"mimeType", "image/png"}});
    Json texture = {{"source", json["images"].size() - 1}};
    if (!sampler.is_null()) {
        json["samplers"].push_back(sampler);
        texture["sampler"] = json["samplers"].size() - 1;
    }
    json["textures"].push_back(texture);
    return json["textures"].size() - 1;
}

// The image is named only by URI, so the reader must resolve it itself; no sampler is set.
std::size_t GltfFile::AddTextureUri(const std::string& uri) {
    json["images"].push_back({{"uri", uri}});
    json["textures"].push_back({{"source", json["images"].size() - 1}});
    return json["textures"].size() - 1;
}

// Works on a copy, so the object can be written again. byteLength is the unpadded buffer size.
std::string GltfFile::EmbeddedText() const {
    Json copy = json;
    copy["buffers"] =
        Json::array({{{"byteLength", binary.size()},
                      {"uri", "data:application/octet-stream;base64," + Base64(binary)}}});
    return copy.dump();
}

// Lays out a GLB: a 12-byte header of magic, version 2 and total length, then a JSON chunk padded
// with spaces and a binary chunk padded with zeros, each led by its length and type. For example,
// 100 bytes of JSON and a 10-byte buffer give 12 + 8 + 100 + 8 + 12 = 140 bytes.
std::vector<unsigned char> GltfFile::Glb() const {
    Json copy = json;
    copy["buffers"] = Json::array({{{"byteLength", binary.size()}}});
    std::string text = copy.dump();
    while (text.size() % 4 != 0) {
        text += ' ';
    }
    std::vector<unsigned char> bin = binary;
    while (bin.size() % 4 != 0) {
        bin.push_back(0);
    }
    std::vector<unsigned char> out;
    // Writes each value low byte first, as GLB requires.
    auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    };
    const std::uint32_t length =
        12 + 8 + std::uint32_t(text.size()) + 8 + std::uint32_t(bin.size());
    word(0x46546C67);
    word(2);
    word(length);
    word(std::uint32_t(text.size()));
    word(0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    word(std::uint32_t(bin.size()));
    word(0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

void GltfFile::Write(const fs::path& path, GltfStorage storage,
                     const std::string& bufferName) const {
    // Every mode truncates the target. The separate mode also writes the raw buffer beside path
    // under bufferName, the same name the JSON's buffer URI gives.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (storage == GltfStorage::Glb) {
        const std::vector<unsigned char> bytes = Glb();
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    } else if (storage == GltfStorage::DataUri) {
        out << EmbeddedText();
    } else {
        Json copy = json;
        copy["buffers"] = Json::array({{{"byteLength", binary.size()}, {"uri", bufferName}}});
        out << copy.dump();
        std::ofstream(path.parent_path() / bufferName, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(binary.data()), std::streamsize(binary.size()));
    }
}

// A unit square in the z = 0 plane, made of two counter-clockwise triangles. The texture
// coordinates are v = 1 - y: point (0,0) gets (0,1) and point (1,1) gets (1,0).
GltfFile SquareGltf() {
    GltfFile file;
    const std::size_t positions = file.AddPositions({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    const std::size_t indices = file.AddIndices({0, 1, 2, 0, 2, 3});
    const std::size_t coordinates = file.AddFloats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2");
    const std::size_t mesh =
        file.AddMesh({{"attributes", {{"POSITION", positions}, {"TEXCOORD_0", coordinates}}},
                      {"indices", indices}},
                     "Square");
    file.AddNode({{"mesh", mesh}, {"name", "Square node"}});
    return file;
}

// Standard base64 with padding, turning each 3 bytes into 4 characters. A final group of one byte
// yields two characters and "==", and one of two bytes yields three and "=", so 4 bytes give 8
// characters ending in "==".
std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char theAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t group = std::uint32_t(bytes[i]) << 16 |
                                    (i + 1 < bytes.size() ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                    (i + 2 < bytes.size() ? std::uint32_t(bytes[i + 2]) : 0);
        out += theAlphabet[(group >> 18) & 63];
        out += theAlphabet[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? theAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? theAlphabet[group & 63] : '=';
    }
    return out;
}

TestFolder::TestFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test != nullptr ? std::string(test->test_suite_name()) + "-" + test->name()
                                       : std::string("outside-a-test");
    // Parameterized test names contain '/', which would otherwise make nested folders.
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id keeps concurrent runs apart; whatever an earlier run left under the same name
    // is removed first.
    myPath = fs::temp_directory_path() / ("velmor-mesh-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(myPath);
    fs::create_directories(myPath);
}

TestFolder::~TestFolder() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    fs::remove_all(myPath, ignored);
}

// Creates parent folders first, so name may include subfolders; returns the full path.
fs::path TestFolder::Write(const std::string& name, const std::string& content) const {
    const fs::path path = myPath / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
}

fs::path TestFolder::Write(const std::string& name,
                           const std::vector<unsigned char>& content) const {
    return Write(name, std::string(content.begin(), content.end()));
}

namespace {
// Visits every part and sums its poly representations into tally. myPlacements starts with the
// identity; VisitEnter pushes the parent's placement composed with the instance's transformation
// and VisitLeave pops it, so back() is the placement of the part being visited.
class TallyVisitor : public ModelData_Model::ElementVisitor {
public:
    MeshTally tally;

    void operator()(const ModelData_Part& part) override {
        ++tally.parts;
        const gp_Trsf& placement = myPlacements.back();
        for (const ModelData_Representation& r : part.Representations()) {
            const ModelData_PolyRepresentation poly = ModelData_PolyRepresentation::Cast(r);
            // Non-poly representations are skipped.
            if (poly.IsNull()) {
                continue;
            }
            for (std::size_t i = 0; i < poly.NumberOfTriangleSets(); ++i) {
                const ModelData_PolyTriangleSet& set = poly.TriangleSet(i);
                tally.triangles += set.NumberOfTriangles();
                // A set counts as textured only when it has both a texture and texture
                // coordinates.
                tally.texturedSets += set.HasTexture() && set.HasTextureCoordinates() ? 1 : 0;
                tally.pointColorSets += set.HasPointColors() ? 1 : 0;
                std::vector<gp_Pnt> placed;
                for (const ModelData_Point& p : set.Points()) {
                    placed.push_back(Add(p, placement));
                }
                for (const auto& t : set.Triangles()) {
                    // The normal is (p1 - p0) × (p2 - p0) of the placed points, normalized. For
                    // the square's first triangle, (1,0,0) × (1,1,0) = (0,0,1). A degenerate
                    // triangle gets the zero vector.
                    const gp_Vec n = gp_Vec(placed[t[0]], placed[t[1]])
                                         .Crossed(gp_Vec(placed[t[0]], placed[t[2]]));
                    const double length = n.Magnitude();
                    tally.faceNormals.push_back(
                        length > 0
                            ? std::array<double, 3>{n.X() / length, n.Y() / length, n.Z() / length}
                            : std::array<double, 3>{0, 0, 0});
                }
            }
            for (std::size_t i = 0; i < poly.NumberOfLineSets(); ++i) {
                const ModelData_PolyLineSet& set = poly.LineSet(i);
                tally.segments += set.NumberOfSegments();
                tally.pointColorSets += set.HasPointColors() ? 1 : 0;
                // Points of line and point sets only widen the bounds.
                for (const ModelData_Point& p : set.Points()) {
                    Add(p, placement);
                }
            }
            for (std::size_t i = 0; i < poly.NumberOfPointSets(); ++i) {
                const ModelData_PolyPointSet& set = poly.PointSet(i);
                tally.points += set.NumberOfPoints();
                tally.pointColorSets += set.HasPointColors() ? 1 : 0;
                for (const ModelData_Point& p : set.Points()) {
                    Add(p, placement);
                }
            }
        }
    }
    bool VisitEnter(const ModelData_Instance& instance) override {
        // The instance's own transformation is applied first, then the parent's placement.
        myPlacements.push_back(myPlacements.back() * instance.Transformation());
        return true;
    }
    void VisitLeave(const ModelData_Instance&) override { myPlacements.pop_back(); }

private:
    // Places a point and widens the bounds with it.
    gp_Pnt Add(const ModelData_Point& p, const gp_Trsf& placement) {
        const gp_Pnt placed = gp_Pnt(p.X(), p.Y(), p.Z()).Transformed(placement);
        const double xyz[3] = {placed.X(), placed.Y(), placed.Z()};
        for (int i = 0; i < 3; ++i) {
            tally.low[i] = std::min(tally.low[i], xyz[i]);
            tally.high[i] = std::max(tally.high[i], xyz[i]);
        }
        return placed;
    }

    std::vector<gp_Trsf> myPlacements{gp_Trsf()};
};
} // namespace

MeshTally TallyOf(const ModelData_Model& model) {
    TallyVisitor visitor;
    model.Accept(visitor);
    return visitor.tally;
}

// Captures log records while reading. An error starting with cannot read "<path>": loses that
// prefix, and each warning loses a leading "<path>": , so tests can compare messages without the
// temporary path.
ReadOutcome ReadModelFile(const fs::path& path, const ModelData_ReadOptions& options) {
    ReadOutcome outcome;
    Base_LoggerCapture capture;
    ModelData_ModelReader reader;
    const Base_UTF16String name = Base_FileName::FromPath(path);
    outcome.read = reader.Read(name, outcome.model, options);
    const std::string prefix = "cannot read \"" + path.string() + "\": ";
    const std::string error = reader.ErrorText().ToUTF8();
    // rfind with position 0 only matches at the start, which makes this a prefix test.
    outcome.reason = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
    const std::string warningPrefix = "\"" + path.string() + "\": ";
    for (const Base_LoggerRecord& record : capture.Records()) {
        std::string text = record.message.ToUTF8();
        if (text.rfind(warningPrefix, 0) == 0) {
            text = text.substr(warningPrefix.size());
        }
        outcome.warnings.push_back(text);
    }
    return outcome;
}

} // namespace velmor::testing
