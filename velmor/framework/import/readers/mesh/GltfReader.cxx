// The glTF reader: JSON or GLB, its buffers and images through the checked
// opener, every accessor checked against its bytes, nodes checked before
// anything is built of them.
#include "GltfReader.hxx"

#include "GlbContainer.hxx"
#include "GltfAccessors.hxx"
#include "GltfBuffers.hxx"
#include "GltfMaterials.hxx"
#include "GltfMeshes.hxx"
#include "GltfNodes.hxx"
#include "MeshModelBuilder.hxx"
#include "NodeGraph.hxx"
#include "ReferencedFiles.hxx"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace velmor::internal {

namespace {
/// Extensions a file may require: what they add is read.
const char* const theSupportedExtensions[] = {
    "KHR_draco_mesh_compression",
    "KHR_mesh_quantization",
    "KHR_texture_transform",
    "KHR_materials_unlit",
};

std::optional<std::string> CheckAsset(const Json& root) {
    const Json* asset = Member(&root, "asset");
    const std::string version = Text(Member(asset, "version"));
    if (version.empty()) {
        return MalformedGltf("it has no asset version");
    }
    const std::string minVersion = Text(Member(asset, "minVersion"));
    if (version.rfind("2.", 0) != 0 || (!minVersion.empty() && minVersion.rfind("2.", 0) != 0)) {
        return "it is glTF " + (minVersion.empty() ? version : minVersion) +
               " (glTF 2.0 files are read)";
    }
    if (const Json* required = Member(&root, "extensionsRequired")) {
        if (!required->is_array()) {
            return MalformedGltf("its extensionsRequired is not an array");
        }
        for (const Json& extension : *required) {
            const std::string name = Text(&extension);
            if (std::none_of(std::begin(theSupportedExtensions), std::end(theSupportedExtensions),
                             [&](const char* known) { return name == known; })) {
                return "it requires the glTF extension " + Quoted(name) +
                       ", which is not supported";
            }
        }
    }
    return std::nullopt;
}

/// glTF's metres, +Y up and +Z to the front become millimetres, +Z up and
/// the front towards +Y, which the default view looks at.
Affine GltfAxes() {
    Affine axes;
    axes.m = {-1000, 0, 0, 0, 0, 0, 1000, 0, 0, 1000, 0, 0};
    return axes;
}

// Order matters: nodes are read and the node graph is checked before any mesh is built, and
// CheckNodeGraph's reachable flags decide which meshes are read. Materials are read only when
// options.colors is set; otherwise materials stays empty and every set's material stays unset.
ImportResult ReadParsed(const Json& root, const GltfParts& parts, const ImportFile& file,
                        const ModelData_ReadOptions& options) {
    if (std::optional<std::string> problem = CheckAsset(root)) {
        return ImportResult::Failure(*problem);
    }
    const ReferencedFiles files(file.path, options.allowReferencesOutsideFolder);
    GltfBuffers buffers(root, parts, files);
    GltfAccessors accessors(root, buffers);
    std::vector<std::string> warnings;

    MeshScene scene;
    scene.rootPlacement = GltfAxes();
    if (std::optional<std::string> problem = ReadGltfNodes(root, scene)) {
        return ImportResult::Failure(*problem);
    }
    std::vector<bool> reachable;
    if (std::optional<std::string> problem = CheckNodeGraph(scene, "glTF", reachable)) {
        return ImportResult::Failure(*problem);
    }

    std::vector<GltfMaterial> materials;
    if (options.colors) {
        materials = GltfMaterials(root, buffers, files, warnings).ReadAll();
    }
    for (const GltfMaterial& material : materials) {
        scene.materials.push_back(material.look);
    }
    // One geometry slot per mesh in the file. A mesh used by no reachable node keeps its default
    // value, and a mesh shared by several nodes is read once, guarded by read.
    scene.geometries.resize(static_cast<std::size_t>(CountOf(root, "meshes")));
    std::vector<bool> read(scene.geometries.size(), false);
    GltfMeshes meshes(root, accessors, buffers, materials, warnings);
    for (std::size_t node = 0; node < scene.nodes.size(); ++node) {
        const std::optional<std::size_t> mesh = scene.nodes[node].geometry;
        if (!reachable[node] || !mesh || read[*mesh]) {
            continue;
        }
        read[*mesh] = true;
        if (std::optional<std::string> problem = meshes.Read(*mesh, scene.geometries[*mesh])) {
            return ImportResult::Failure(*problem);
        }
    }

    ImportResult result = MeshModelBuilder(scene).Build();
    // Warnings gathered while reading come before the builder's own.
    result.warnings.insert(result.warnings.begin(), warnings.begin(), warnings.end());
    return result;
}
} // namespace

ImportResult ReadGltf(const ImportFile& file, const ModelData_ReadOptions& options) {
    Bytes bytes;
    if (std::optional<std::string> problem = ReferencedFiles::ReadModel(file.path, bytes)) {
        return ImportResult::Failure(*problem);
    }
    GltfParts parts;
    // GLB bytes are split into their JSON and binary parts; any other bytes are treated as JSON
    // text.
    if (IsGlb(bytes)) {
        if (std::optional<std::string> problem = SplitGlb(bytes, parts)) {
            return ImportResult::Failure(*problem);
        }
    } else {
        parts = JsonParts(bytes);
    }
    Json root;
    try {
        root = Json::parse(parts.json, parts.json + parts.jsonSize);
    } catch (const Json::parse_error& error) {
        // The parser's byte offset is reported to locate the error.
        return ImportResult::Failure(MalformedGltf("it is neither a GLB file nor valid JSON (at "
                                                   "byte " +
                                                   std::to_string(error.byte) + ")"));
    }
    if (!root.is_object()) {
        return ImportResult::Failure(MalformedGltf("its JSON is not an object"));
    }
    // bad_alloc is rethrown so running out of memory is not reported as a broken file; any other
    // standard exception becomes a malformed-file reason.
    try {
        return ReadParsed(root, parts, file, options);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // Values the checks above let through that the data model refuses.
        return ImportResult::Failure(MalformedGltf(error.what()));
    }
}

} // namespace velmor::internal
