#include "NestingLimits.hxx"

#include <TopoDS_Builder.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

#include <unordered_map>
#include <vector>

namespace velmor::internal {

bool HasTooDeepCompounds(const TopoDS_Shape& shape) {
    // Only compounds nest without bound (the other kinds hold one fixed kind
    // below them). A shared compound is looked at again only when reached
    // deeper than before.
    std::unordered_map<const void*, int> deepest;
    std::vector<std::pair<TopoDS_Shape, int>> pending{{shape, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (current.IsNull() || current.ShapeType() != TopAbs_COMPOUND) {
            continue;
        }
        if (depth > theMaxNesting) {
            return true;
        }
        int& seen = deepest[current.TShape().get()];
        if (seen >= depth) {
            continue;
        }
        seen = depth;
        for (TopoDS_Iterator child(current, false, false); child.More(); child.Next()) {
            pending.emplace_back(child.Value(), depth + 1);
        }
    }
    return false;
}

void ReleaseIteratively(TopoDS_Shape& shape) {
    TopoDS_Builder builder;
    std::vector<TopoDS_Shape> pending{shape};
    shape.Nullify();
    while (!pending.empty()) {
        TopoDS_Shape current = pending.back();
        pending.pop_back();
        if (current.IsNull() || current.TShape()->NbChildren() == 0) {
            continue;
        }
        std::vector<TopoDS_Shape> children;
        for (TopoDS_Iterator child(current, false, false); child.More(); child.Next()) {
            children.push_back(child.Value());
        }
        // Children come off the front of the list, so each removal is cheap.
        current.Free(true);
        for (const TopoDS_Shape& child : children) {
            builder.Remove(current, child);
        }
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

} // namespace velmor::internal
