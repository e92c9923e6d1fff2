#pragma once

#include "RenderGeometry.hxx"

#include <velmor/ModelPrs_SceneNode.hxx>

#include <functional>
#include <vector>

namespace velmor::internal {

/// Walks a scene graph depth first, composing transformations from the root
/// down and passing display modes on to descendants that set none, and
/// flattens every node's geometry into one RenderList. Shared nodes are
/// drawn once per path. `keepGoing(done, total)` is asked before each node;
/// returning false stops the walk and FlattenScene returns false.
bool FlattenScene(const std::vector<ModelPrs_SceneNode>& roots,
                  const std::function<bool(std::size_t, std::size_t)>& keepGoing, RenderList& list);

} // namespace velmor::internal
