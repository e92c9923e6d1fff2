#pragma once

#include "RenderGeometry.hxx"

#include <velmor/ModelPrs_SceneNode.hxx>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace velmor::internal {

/// Bounds of what one frame may hold, so that a model too large to draw
/// fails at once with the reason instead of running for minutes.
struct FlattenLimits {
    /// Most node visits (paths from a root to a node) a scene is walked along.
    std::uint64_t maxVisits = std::uint64_t(16) << 20;
    /// Memory the render list and the GL's copy of it may take.
    std::uint64_t memoryBytes = std::numeric_limits<std::uint64_t>::max();
};

enum class FlattenResult {
    Done,    ///< the list holds the scene
    Stopped, ///< keepGoing said stop
    Refused, ///< the scene exceeds a limit; the reason says which
};

/// Walks a scene graph depth first, composing transformations from the root
/// down and passing display modes and colours on to descendants that set
/// none, and flattens every node's geometry into one RenderList. Shared nodes
/// are drawn once per path; a geometry drawn many times is kept once and
/// drawn per placement (see RenderListBuilder). Before walking, the number
/// of paths to each node is counted over the graph (not along every path),
/// each geometry is made once, and the limits are checked.
/// `keepGoing(done, total)` is asked before each step; false stops the walk.
FlattenResult FlattenScene(const std::vector<ModelPrs_SceneNode>& roots,
                           const std::function<bool(std::size_t, std::size_t)>& keepGoing,
                           const FlattenLimits& limits, RenderList& list, std::string& reason);

} // namespace velmor::internal
