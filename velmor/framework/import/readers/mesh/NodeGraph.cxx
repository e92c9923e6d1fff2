/*
 * Validates a scene's node graph in two passes, without recursion. TopologicalOrder runs a
 * depth-first search with an explicit stack and three marks. It reports a cycle when it meets a
 * node still open on the stack, and otherwise returns the nodes with parents first. CheckNodeGraph
 * then pushes depth and placement counts from the roots down that order and checks them against
 * the limits. Each node placed at least once is marked reachable.
 */
#include "NodeGraph.hxx"

#include "NestingLimits.hxx"

#include <algorithm>

namespace velmor::internal {

namespace {
// New is unvisited, Open is on the stack, and Done has every descendant finished.
enum class Mark : unsigned char { New, Open, Done };

/// Nodes in an order where every parent comes before its children, or the
/// node closing a cycle.
std::optional<std::size_t> TopologicalOrder(const MeshScene& scene,
                                            std::vector<std::size_t>& order) {
    const std::size_t n = scene.nodes.size();
    std::vector<Mark> marks(n, Mark::New);
    std::vector<std::pair<std::size_t, std::size_t>> stack; // node, next child
    for (std::size_t start = 0; start < n; ++start) {
        if (marks[start] != Mark::New) {
            continue;
        }
        stack.emplace_back(start, 0);
        marks[start] = Mark::Open;
        while (!stack.empty()) {
            // node and next refer into the stack's last entry and may dangle after emplace_back,
            // which is why the loop continues at once after pushing.
            auto& [node, next] = stack.back();
            const std::vector<std::size_t>& children = scene.nodes[node].children;
            if (next < children.size()) {
                const std::size_t child = children[next++];
                // An open child is an ancestor still on the stack, so this edge closes a cycle. A
                // done child was already reached through another parent and needs nothing more.
                if (marks[child] == Mark::Open) {
                    return child;
                }
                if (marks[child] == Mark::New) {
                    marks[child] = Mark::Open;
                    stack.emplace_back(child, 0);
                }
                continue;
            }
            marks[node] = Mark::Done;
            // Post-order puts children before their parents; the reversal below puts parents
            // first.
            order.push_back(node);
            stack.pop_back();
        }
    }
    std::reverse(order.begin(), order.end());
    return std::nullopt;
}
} // namespace

std::optional<std::string> CheckNodeGraph(const MeshScene& scene, const char* formatName,
                                          std::vector<bool>& reachable) {
    const std::string malformed = std::string("malformed ") + formatName + " file: ";
    std::vector<std::size_t> order;
    if (const std::optional<std::size_t> cycle = TopologicalOrder(scene, order)) {
        return malformed + "node " + std::to_string(*cycle) +
               " is its own ancestor (its children lead back to it)";
    }
    // Levels and placements, parents first: a node is as deep as its deepest
    // parent plus one, and placed as often as its parents together.
    const std::size_t n = scene.nodes.size();
    // Unreachable nodes keep 0 placements and are skipped below, so only drawn nodes count against
    // the nesting and placement limits.
    std::vector<int> depth(n, 0);
    std::vector<std::uint64_t> placements(n, 0);
    for (std::size_t root : scene.roots) {
        depth[root] = std::max(depth[root], 1);
        // Counts saturate at theMaxPlacements + 1, one past the limit, so a graph whose shared
        // nodes multiply paths cannot overflow the 64-bit sums.
        placements[root] = std::min(placements[root] + 1, theMaxPlacements + 1);
    }
    std::uint64_t total = 0;
    // Suppose root R has children A and B, and both are parents of C: R, A and B are placed once
    // and C twice, giving a total of 5, and C a depth of 3.
    for (std::size_t node : order) {
        if (placements[node] == 0) {
            continue;
        }
        if (depth[node] > theMaxNesting) {
            return malformed + "nodes nested more than " + std::to_string(theMaxNesting) +
                   " levels deep";
        }
        total = std::min(total + placements[node], theMaxPlacements + 1);
        for (std::size_t child : scene.nodes[node].children) {
            depth[child] = std::max(depth[child], depth[node] + 1);
            placements[child] =
                std::min(placements[child] + placements[node], theMaxPlacements + 1);
        }
    }
    if (total > theMaxPlacements) {
        return "the model is too large to draw: its nodes are placed more than " +
               std::to_string(theMaxPlacements) + " times (nodes shared by several parents are " +
               "placed once for each)";
    }
    reachable.assign(n, false);
    for (std::size_t node = 0; node < n; ++node) {
        reachable[node] = placements[node] > 0;
    }
    return std::nullopt;
}

} // namespace velmor::internal
