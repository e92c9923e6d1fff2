// The nodes and scene of a glTF file.
#ifndef VELMOR_IMPORT_GLTFNODES_HXX
#define VELMOR_IMPORT_GLTFNODES_HXX

#include "GltfJson.hxx"
#include "MeshScene.hxx"

#include <optional>
#include <string>

namespace velmor::internal {

/// Every node of root (name, placement, mesh, children) into scene.nodes,
/// and the nodes of the scene drawn into scene.roots: the file's "scene",
/// else its first scene, else every node that is no other node's child.
/// The reason when a node or scene is malformed (a child or mesh that does
/// not exist, a matrix that is not 16 numbers).
std::optional<std::string> ReadGltfNodes(const Json& root, MeshScene& scene);

} // namespace velmor::internal

#endif
