/*
 * Reads the node tree and the scene to draw from a glTF file into a MeshScene. ReadGltfNodes fills
 * one MeshNode per node with its name, its placement (from a matrix, or from translation, rotation
 * and scale), its mesh index and its child list, and checks every index against the file's counts.
 * It records which nodes are some node's child. When the file has no scenes, every node that is
 * not a child becomes a root; otherwise the roots are the nodes of the scene the file names, or of
 * scene 0. Any malformed value returns a reason and stops the read.
 */
#include "GltfNodes.hxx"

#include <cmath>

namespace velmor::internal {

namespace {
/// Exactly n finite numbers, or nothing.
template <std::size_t N> std::optional<std::array<double, N>> Numbers(const Json* value) {
    // The whole array is refused when it is missing, is not an array, has another size, or holds
    // an element that Number rejects.
    if (value == nullptr || !value->is_array() || value->size() != N) {
        return std::nullopt;
    }
    std::array<double, N> numbers{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<double> number = Number(&(*value)[i]);
        if (!number) {
            return std::nullopt;
        }
        numbers[i] = *number;
    }
    return numbers;
}

std::optional<std::string> ReadPlacement(const Json& node, const std::string& what,
                                         Affine& placement) {
    // A matrix takes precedence: when one is present, translation, rotation and scale are not
    // read. glTF matrices list their numbers column by column.
    if (const Json* matrix = Member(&node, "matrix")) {
        const std::optional<std::array<double, 16>> values = Numbers<16>(matrix);
        if (!values) {
            return MalformedGltf(what + " has a matrix that is not 16 numbers");
        }
        placement = Affine::FromColumnMajor(*values);
        return std::nullopt;
    }
    // The defaults give the identity placement for any part the node leaves out.
    std::array<double, 3> translation{0, 0, 0};
    std::array<double, 4> rotation{0, 0, 0, 1};
    std::array<double, 3> scale{1, 1, 1};
    if (const Json* t = Member(&node, "translation")) {
        const auto values = Numbers<3>(t);
        if (!values) {
            return MalformedGltf(what + " has a translation that is not 3 numbers");
        }
        translation = *values;
    }
    if (const Json* r = Member(&node, "rotation")) {
        const auto values = Numbers<4>(r);
        // The quaternion is normalized before use; (0, 0, 0, 2) has length 2 and becomes (0, 0, 0,
        // 1). A length of zero, NaN or infinity is refused, and !(length > 0.0) is also true for
        // NaN.
        const double length =
            values ? std::sqrt((*values)[0] * (*values)[0] + (*values)[1] * (*values)[1] +
                               (*values)[2] * (*values)[2] + (*values)[3] * (*values)[3])
                   : 0.0;
        if (!values || !(length > 0.0) || !std::isfinite(length)) {
            return MalformedGltf(what + " has a rotation that is not a quaternion");
        }
        for (std::size_t i = 0; i < 4; ++i) {
            rotation[i] = (*values)[i] / length;
        }
    }
    if (const Json* s = Member(&node, "scale")) {
        const auto values = Numbers<3>(s);
        if (!values) {
            return MalformedGltf(what + " has a scale that is not 3 numbers");
        }
        scale = *values;
    }
    placement = Affine::FromTrs(translation, rotation, scale);
    return std::nullopt;
}

/// Node indices listed in value (children, a scene's nodes).
std::optional<std::string> NodeList(const Json* value, std::uint64_t nodeCount,
                                    const std::string& what, std::vector<std::size_t>& out) {
    // A missing list adds nothing and is not an error.
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        return MalformedGltf(what + " lists its nodes in something that is not an array");
    }
    for (const Json& item : *value) {
        const std::optional<std::uint64_t> index = Unsigned(&item);
        // Each index must be below nodeCount; duplicates are not refused here.
        if (!index || *index >= nodeCount) {
            return MalformedGltf(what + " refers to a node that does not exist");
        }
        out.push_back(static_cast<std::size_t>(*index));
    }
    return std::nullopt;
}
} // namespace

std::optional<std::string> ReadGltfNodes(const Json& root, MeshScene& scene) {
    const std::uint64_t nodeCount = CountOf(root, "nodes");
    const std::uint64_t meshCount = CountOf(root, "meshes");
    // One MeshNode per entry of nodes; Element is dereferenced for every index below that count.
    scene.nodes.resize(static_cast<std::size_t>(nodeCount));
    std::vector<bool> isChild(scene.nodes.size(), false);
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
        const Json& node = *Element(root, "nodes", i);
        const std::string what = Describe("node", i, &node);
        MeshNode& target = scene.nodes[i];
        target.name = Text(Member(&node, "name"));
        if (std::optional<std::string> problem = ReadPlacement(node, what, target.placement)) {
            return problem;
        }
        if (const Json* mesh = Member(&node, "mesh")) {
            const std::optional<std::uint64_t> index = Unsigned(mesh);
            if (!index || *index >= meshCount) {
                return MalformedGltf(what + " refers to a mesh that does not exist");
            }
            target.geometry = static_cast<std::size_t>(*index);
        }
        if (std::optional<std::string> problem =
                NodeList(Member(&node, "children"), nodeCount, what, target.children)) {
            return problem;
        }
        // Marks children so that, in a file without scenes, only parentless nodes become roots.
        for (std::size_t child : target.children) {
            isChild[child] = true;
        }
    }

    const std::uint64_t sceneCount = CountOf(root, "scenes");
    // A file without scenes draws every node that no node lists as a child.
    if (sceneCount == 0) {
        for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
            if (!isChild[i]) {
                scene.roots.push_back(i);
            }
        }
        return std::nullopt;
    }
    std::uint64_t drawn = 0;
    // The file's scene member picks the scene, and it must name an existing one; without that
    // member, scene 0 is drawn.
    if (const Json* chosen = Member(&root, "scene")) {
        const std::optional<std::uint64_t> index = Unsigned(chosen);
        if (!index || *index >= sceneCount) {
            return MalformedGltf("the scene it names to be drawn does not exist");
        }
        drawn = *index;
    }
    const Json* sceneObject = Element(root, "scenes", drawn);
    // A scene without a nodes member leaves the roots empty.
    return NodeList(Member(sceneObject, "nodes"), nodeCount, Describe("scene", drawn, sceneObject),
                    scene.roots);
}

} // namespace velmor::internal
