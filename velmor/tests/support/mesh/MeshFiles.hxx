// glTF and OBJ files made by tests: a glTF document built in code (JSON and
// one binary buffer, written as .gltf with its buffer in a data: URI or
// beside it, or as .glb), a folder per test, and a read that keeps the
// reader's warnings.
#ifndef VELMOR_TESTSUPPORT_MESHFILES_HXX
#define VELMOR_TESTSUPPORT_MESHFILES_HXX

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ReadOptions.hxx>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmor::testing {

using Json = nlohmann::json;

/// glTF's component types.
enum GltfComponentType : unsigned {
    GltfUnsignedByte = 5121,
    GltfShort = 5122,
    GltfUnsignedShort = 5123,
    GltfUnsignedInt = 5125,
    GltfFloat = 5126,
};

/// Where a written glTF file keeps its binary buffer.
enum class GltfStorage {
    DataUri,  ///< .gltf, the buffer as a base64 data: URI
    External, ///< .gltf, the buffer in a file beside it
    Glb,      ///< .glb, the buffer as its binary chunk
};

/// A glTF 2.0 document being made: JSON (one scene, drawn) and the bytes of
/// buffer 0.
class GltfFile {
public:
    GltfFile();

    Json json;
    std::vector<unsigned char> binary;

    /// Appends bytes (from a 4-byte boundary) and a buffer view over them.
    std::size_t AddView(const void* data, std::size_t size, std::size_t stride = 0);
    template <class T> std::size_t AddView(const std::vector<T>& values, std::size_t stride = 0) {
        return AddView(values.data(), values.size() * sizeof(T), stride);
    }
    std::size_t AddAccessor(std::size_t view, unsigned componentType, std::size_t count,
                            const std::string& type, std::size_t byteOffset = 0,
                            bool normalized = false);
    /// A VEC3 float accessor of x, y, z triples (with the min and max glTF
    /// asks positions to have).
    std::size_t AddPositions(const std::vector<float>& xyz);
    /// A float accessor of the given type over values.
    std::size_t AddFloats(const std::vector<float>& values, const std::string& type);
    std::size_t AddIndices(const std::vector<std::uint16_t>& indices);
    std::size_t AddIndices32(const std::vector<std::uint32_t>& indices);
    /// A mesh of one primitive; its index.
    std::size_t AddMesh(const Json& primitive, const std::string& name = std::string());
    /// A node; drawn as a root of the scene when root is true.
    std::size_t AddNode(const Json& node, bool root = true);
    std::size_t AddMaterial(const Json& material);
    /// An image held in a buffer view (PNG bytes) and a texture sampling it.
    std::size_t AddEmbeddedTexture(const std::vector<unsigned char>& png,
                                   const Json& sampler = Json());
    /// A texture of the image at uri (relative to the file).
    std::size_t AddTextureUri(const std::string& uri);

    /// The file at path (and, for External, its buffer beside it named
    /// bufferName, which the JSON then names).
    void Write(const std::filesystem::path& path, GltfStorage storage,
               const std::string& bufferName = "buffer.bin") const;
    /// The bytes of the .glb file.
    std::vector<unsigned char> Glb() const;
    /// The JSON text with buffer 0 as a data: URI.
    std::string EmbeddedText() const;
};

/// A glTF of one mesh: a unit square (two triangles) facing +Z in the
/// plane z = 0, x and y from 0 to 1, indexed with unsigned shorts, with
/// texture coordinates (u along x, v down y: (0,0) at the top left) and
/// placed by one node. Accessors: 0 positions, 1 indices, 2 coordinates.
GltfFile SquareGltf();

/// Base64 of bytes (RFC 4648, padded).
std::string Base64(const std::vector<unsigned char>& bytes);

/// A folder made for the current test, removed with this object.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return myPath; }
    std::filesystem::path operator/(const std::string& name) const { return myPath / name; }
    /// Writes content into name (below the folder); its path.
    std::filesystem::path Write(const std::string& name, const std::string& content) const;
    std::filesystem::path Write(const std::string& name,
                                const std::vector<unsigned char>& content) const;

private:
    std::filesystem::path myPath;
};

/// What reading a file gave.
struct ReadOutcome {
    bool read = false;
    /// The reason of a failure (after "cannot read \"<file>\": ").
    std::string reason;
    /// Each warning logged, without the file name before it.
    std::vector<std::string> warnings;
    ModelData_Model model;
};

/// What a model draws, every placement counted: mesh triangles, segments
/// and points, the sets with textures and point colours, and the box of
/// the placed points.
struct MeshTally {
    std::size_t parts = 0;
    std::size_t triangles = 0;
    std::size_t segments = 0;
    std::size_t points = 0;
    std::size_t texturedSets = 0;
    std::size_t pointColorSets = 0;
    std::array<double, 3> low{1e300, 1e300, 1e300};
    std::array<double, 3> high{-1e300, -1e300, -1e300};
    /// The placed normal of each triangle (from its corners' order),
    /// normalized, in order.
    std::vector<std::array<double, 3>> faceNormals;
};

MeshTally TallyOf(const ModelData_Model& model);

ReadOutcome ReadModelFile(const std::filesystem::path& path,
                          const ModelData_ReadOptions& options = ModelData_ReadOptions());

} // namespace velmor::testing

#endif
