#include "SceneFlattener.hxx"

#include "AppearanceColors.hxx"
#include "ModelPrs_SceneNodeImpl.hxx"
#include "RenderListBuilder.hxx"
#include "SharedTextures.hxx"

#include <iterator>
#include <limits>
#include <unordered_map>

namespace velmor::internal {

namespace {

/// A geometry placed more often than this, counted in triangles and
/// segments saved, is drawn as instances of one mesh: fewer copies, one
/// draw call more.
constexpr std::uint64_t theInstancingThreshold = 512;

/// Bytes one placement costs in the list (InstanceData).
constexpr std::uint64_t theInstanceBytes = sizeof(InstanceData);

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b
               ? std::numeric_limits<std::uint64_t>::max()
               : a * b;
}

DrawStyle StyleOf(ModelPrs_DisplayMode mode) {
    switch (mode) {
    case ModelPrs_DM_Wireframe:
        return DrawStyle::Wireframe;
    case ModelPrs_DM_ShadedWithBoundaries:
        return DrawStyle::ShadedWithEdges;
    default:
        return DrawStyle::Shaded;
    }
}

struct PendingNode {
    const ModelPrs_SceneNodeImpl* node;
    gp_Trsf placement; ///< the parent's, node to world without this node's own
    ModelPrs_DisplayMode inheritedMode;
    InheritedColors colors;
    /// An instance's own colours, waiting for the element it places: they
    /// override that element's own colours.
    InheritedColors instanceColors;
};

/// The colours below the node, as OCCT's own presentation resolves styles:
/// an element's colour overrides its parents', an instance's colour
/// overrides the element it places, and geometry keeps its own colours.
void ApplyColors(const ModelPrs_SceneNodeImpl& node, PendingNode& state, SharedTextures& textures) {
    if (!node.element.IsNull()) {
        if (node.element.IsInstance()) {
            state.instanceColors = InheritedColors{};
            Override(state.instanceColors, node.element.Appearance(), textures);
            return;
        }
        Override(state.colors, node.element.Appearance(), textures);
    }
    if (!node.element.IsNull() || node.geometry) {
        Override(state.colors, state.instanceColors);
        state.instanceColors = InheritedColors{};
    }
}

/// What the graph holds, counted over its shared nodes rather than its
/// paths. A node with one parent lies on as many paths as its parent, so
/// paths are only added up where nodes are shared: at the heads (the roots
/// and the nodes listed as a child more than once), each owning the
/// segment of single-parent nodes below it.
struct GraphCount {
    /// Visits a walk along every path makes.
    std::uint64_t visits = 0;
    /// Geometries in the order a walk first meets them (roots first), and
    /// how often each is drawn.
    std::vector<LazyGeometry*> geometries;
    std::unordered_map<const LazyGeometry*, std::uint64_t> placements;
};

GraphCount CountPaths(const std::vector<ModelPrs_SceneNode>& roots) {
    struct Head {
        const ModelPrs_SceneNodeImpl* node;
        std::uint64_t paths = 0;
        /// Edges from the head's segment to heads not yet counted.
        std::size_t waiting = 0;
        std::uint64_t segmentNodes = 0;
        std::vector<LazyGeometry*> geometries;
        std::vector<std::size_t> below;
    };
    std::vector<Head> heads;
    std::unordered_map<const ModelPrs_SceneNodeImpl*, std::size_t> headIndex;
    const auto headOf = [&](const ModelPrs_SceneNodeImpl* node) {
        const auto [it, inserted] = headIndex.emplace(node, heads.size());
        if (inserted) {
            heads.emplace_back();
            heads.back().node = node;
        }
        return it->second;
    };
    for (const ModelPrs_SceneNode& root : roots) {
        heads[headOf(NodeImpl(root))].paths += 1;
    }
    // Each head's segment, once; heads found below are explored in turn.
    std::vector<const ModelPrs_SceneNodeImpl*> pending;
    for (std::size_t h = 0; h < heads.size(); ++h) {
        pending.push_back(heads[h].node);
        while (!pending.empty()) {
            const ModelPrs_SceneNodeImpl* node = pending.back();
            pending.pop_back();
            ++heads[h].segmentNodes;
            if (node->geometry) {
                heads[h].geometries.push_back(node->geometry.get());
            }
            for (const ModelPrs_SceneNode& child : node->children) {
                const ModelPrs_SceneNodeImpl* next = NodeImpl(child);
                const auto found = headIndex.find(next);
                if (found == headIndex.end() &&
                    next->parents.load(std::memory_order_relaxed) <= 1) {
                    pending.push_back(next);
                    continue;
                }
                const std::size_t below = found != headIndex.end() ? found->second : headOf(next);
                heads[h].below.push_back(below);
                ++heads[below].waiting;
            }
        }
    }
    // Heads in an order where every parent comes first (the graph has no
    // cycle): a head's paths are final when the last edge into it is counted.
    GraphCount count;
    std::vector<std::size_t> ready;
    for (std::size_t h = 0; h < heads.size(); ++h) {
        if (heads[h].waiting == 0) {
            ready.push_back(h);
        }
    }
    while (!ready.empty()) {
        Head& head = heads[ready.back()];
        ready.pop_back();
        count.visits =
            SaturatingAdd(count.visits, SaturatingMultiply(head.paths, head.segmentNodes));
        for (LazyGeometry* geometry : head.geometries) {
            std::uint64_t& placements = count.placements[geometry];
            if (placements == 0) {
                count.geometries.push_back(geometry);
            }
            placements = SaturatingAdd(placements, head.paths);
        }
        for (std::size_t below : head.below) {
            heads[below].paths = SaturatingAdd(heads[below].paths, head.paths);
            if (--heads[below].waiting == 0) {
                ready.push_back(below);
            }
        }
    }
    return count;
}

/// What one placement of a geometry costs and draws.
struct GeometrySize {
    std::uint64_t primitives = 0; ///< triangles, segments and points
    std::uint64_t bytes = 0;      ///< in world coordinates
    std::uint64_t batches = 0;    ///< sets drawn as instances
};

GeometrySize SizeOf(const NodeGeometry& geometry) {
    GeometrySize size;
    for (const TriangleSet& faces : geometry.faces) {
        const bool smooth = faces.normals.size() == faces.points.size();
        const std::uint64_t vertices = smooth ? faces.points.size() : faces.triangles.size() * 3;
        const std::uint64_t vertexBytes =
            sizeof(ShadedVertex) + (faces.texCoords.empty() ? 0 : sizeof(TexCoord));
        size.primitives += faces.triangles.size();
        size.bytes += vertices * vertexBytes + faces.triangles.size() * 3 * sizeof(std::uint32_t);
        ++size.batches;
    }
    const auto addPolylines = [&size](const std::vector<PolylineSet>& sets) {
        for (const PolylineSet& set : sets) {
            for (const auto& polyline : set.polylines) {
                const std::uint64_t segments = polyline.empty() ? 0 : polyline.size() - 1;
                size.primitives += segments;
                size.bytes += segments * 2 * sizeof(LineVertex);
            }
            ++size.batches;
        }
    };
    addPolylines(geometry.edges);
    addPolylines(geometry.lines);
    for (const SegmentSet& set : geometry.segments) {
        size.primitives += set.segments.size();
        size.bytes += set.segments.size() * 2 * sizeof(LineVertex);
        ++size.batches;
    }
    for (const PointSet& set : geometry.points) {
        size.primitives += set.points.size();
        size.bytes += set.points.size() * sizeof(LineVertex);
    }
    return size;
}

/// "1000 bytes", "4.5 KiB", "12.0 MiB", "3.2 GiB".
std::string SizeText(std::uint64_t bytes) {
    if (bytes < 1024) {
        return std::to_string(bytes) + " bytes";
    }
    const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    const auto tenths = static_cast<std::uint64_t>(value * 10.0 + 0.5);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + units[unit];
}

} // namespace

FlattenResult FlattenScene(const std::vector<ModelPrs_SceneNode>& roots,
                           const std::function<bool(std::size_t, std::size_t)>& keepGoing,
                           const FlattenLimits& limits, RenderList& list, std::string& reason) {
    const GraphCount graph = CountPaths(roots);
    if (graph.visits > limits.maxVisits) {
        reason = "the model is too large to draw: its scene has " + std::to_string(graph.visits) +
                 " placed elements, more than the " + std::to_string(limits.maxVisits) +
                 " a picture is drawn with";
        return FlattenResult::Refused;
    }

    // Each geometry once, with the number of times it is drawn.
    const std::size_t total =
        graph.geometries.size() + static_cast<std::size_t>(std::min<std::uint64_t>(
                                      graph.visits, std::numeric_limits<std::size_t>::max() / 2));
    std::size_t done = 0;
    std::unordered_map<const LazyGeometry*, bool> instanced;
    std::uint64_t bytes = 0;
    std::uint64_t primitives = 0;
    for (LazyGeometry* geometry : graph.geometries) {
        if (!keepGoing(done++, total)) {
            return FlattenResult::Stopped;
        }
        const std::uint64_t count = graph.placements.at(geometry);
        const GeometrySize size = SizeOf(geometry->Get());
        const bool asInstances =
            count >= 2 && SaturatingMultiply(count - 1, size.primitives) >= theInstancingThreshold;
        instanced[geometry] = asInstances;
        primitives = SaturatingAdd(primitives, SaturatingMultiply(count, size.primitives));
        bytes = SaturatingAdd(
            bytes, asInstances
                       ? SaturatingAdd(size.bytes,
                                       SaturatingMultiply(count, size.batches * theInstanceBytes))
                       : SaturatingMultiply(count, size.bytes));
    }
    // The GL keeps a copy of what is uploaded.
    if (SaturatingMultiply(bytes, 2) > limits.memoryBytes) {
        reason = "the model is too large to draw: its " + std::to_string(primitives) +
                 " triangles and lines would take about " + SizeText(SaturatingMultiply(bytes, 2)) +
                 ", more than the " + SizeText(limits.memoryBytes) + " of memory available";
        return FlattenResult::Refused;
    }

    RenderListBuilder builder;
    SharedTextures textures;
    // Explicit stack (children pushed in reverse) keeps the order of a
    // recursive walk without recursion depth limits.
    std::vector<PendingNode> pending;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        pending.push_back({NodeImpl(*it), gp_Trsf(), ModelPrs_DM_Shaded, {}, {}});
    }
    while (!pending.empty()) {
        if (!keepGoing(done, total)) {
            return FlattenResult::Stopped;
        }
        PendingNode current = std::move(pending.back());
        pending.pop_back();
        ++done;
        const ModelPrs_SceneNodeImpl& node = *current.node;
        const gp_Trsf placement = node.transformation
                                      ? current.placement.Multiplied(*node.transformation)
                                      : current.placement;
        const ModelPrs_DisplayMode mode =
            node.hasDisplayMode ? node.displayMode : current.inheritedMode;
        ApplyColors(node, current, textures);
        if (node.geometry) {
            if (instanced[node.geometry.get()]) {
                builder.AddInstance(node.geometry->Get(), placement, StyleOf(mode), current.colors);
            } else {
                builder.Add(node.geometry->Get(), placement, StyleOf(mode), current.colors);
            }
        }
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
            pending.push_back(
                {NodeImpl(*it), placement, mode, current.colors, current.instanceColors});
        }
    }
    list = builder.Take();
    return FlattenResult::Done;
}

} // namespace velmor::internal
