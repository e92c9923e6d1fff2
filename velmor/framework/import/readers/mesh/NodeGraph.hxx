// Checks of a mesh file's node graph before anything is built of it: no
// cycles, nesting within the limit files are held to, and a bounded number
// of placements.
#ifndef VELMOR_IMPORT_NODEGRAPH_HXX
#define VELMOR_IMPORT_NODEGRAPH_HXX

#include "MeshScene.hxx"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// Most placements (paths from the roots to a node) a file may make: as
/// many as a picture draws elements, so a small file whose nodes share
/// each other cannot ask for billions.
constexpr std::uint64_t theMaxPlacements = std::uint64_t(1) << 24;

/// The reason when the nodes cannot be built: a node that is its own
/// ancestor, nodes nested deeper than theMaxNesting, more than
/// theMaxPlacements placements. Otherwise reachable flags each node drawn
/// from the roots. Runs without recursion.
std::optional<std::string> CheckNodeGraph(const MeshScene& scene, const char* formatName,
                                          std::vector<bool>& reachable);

} // namespace velmor::internal

#endif
