/*
 * Protects the importer from input nested too deeply to handle without running out of stack.
 * CheckStepNesting scans a STEP file's raw bytes and measures how deeply parentheses nest,
 * ignoring those inside strings and comments. HasTooDeepCompounds measures how deeply compounds
 * nest in a shape that has already been read. ReleaseIteratively tears a shape tree down one level
 * at a time. The first two compare against the same bound, theMaxNesting.
 */
#include "NestingLimits.hxx"

#include <TopoDS_Builder.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

#include <fstream>
#include <unordered_map>
#include <vector>

namespace velmor::internal {

// Reads the file in 64 KiB blocks. The state and depth are kept outside the loop, so a string,
// comment or list that crosses a block boundary is still counted right. Returns the error text at
// the first '(' that goes past theMaxNesting. Returns nullopt at end of file, and also when the
// file cannot be opened, because the first read then fails with gcount 0.
std::optional<std::string> CheckStepNesting(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    enum class State { Text, String, CommentStart, Comment, CommentEnd } state = State::Text;
    int depth = 0;
    std::vector<char> block(1 << 16);
    // read returns false on the last, short block, but gcount still reports its bytes. For a
    // 70000-byte file, the first pass handles 65536 bytes and the second handles 4464.
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) ||
           file.gcount() > 0) {
        const std::streamsize count = file.gcount();
        for (std::streamsize i = 0; i < count; ++i) {
            const char c = block[static_cast<std::size_t>(i)];
            switch (state) {
            case State::Text:
                if (c == '(') {
                    if (++depth > theMaxNesting) {
                        return "malformed STEP file: lists nested more than " +
                               std::to_string(theMaxNesting) + " levels deep";
                    }
                } else if (c == ')') {
                    // A stray ')' clamps depth at zero rather than going negative, so it cannot
                    // hide a later deep list.
                    depth = depth > 0 ? depth - 1 : 0;
                } else if (c == '\'') {
                    state = State::String;
                } else if (c == '/') {
                    state = State::CommentStart;
                }
                break;
            case State::String:
                // A doubled quote inside a string reads as leaving and
                // entering it again, which is the same for counting.
                state = c == '\'' ? State::Text : State::String;
                break;
            case State::CommentStart:
                state = c == '*' ? State::Comment : State::Text;
                if (state == State::Text) {
                    // The loop's ++i cancels this, so the same character is read again in Text
                    // state. In "/(", the '(' is still counted. At i == 0 of a new block, i
                    // becomes -1 and then 0 again.
                    --i; // look at this character as text
                }
                break;
            case State::Comment:
                state = c == '*' ? State::CommentEnd : State::Comment;
                break;
            case State::CommentEnd:
                state = c == '/' ? State::Text : c == '*' ? State::CommentEnd : State::Comment;
                break;
            }
        }
    }
    return std::nullopt;
}

// Uses an explicit stack instead of recursion. The top shape counts as depth 1, and the function
// returns true once any compound sits deeper than theMaxNesting.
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
        // Keyed by the TShape pointer, so one compound placed under several locations is tracked
        // once. A new entry starts at 0, which is below every depth, so the first visit always
        // goes ahead.
        int& seen = deepest[current.TShape().get()];
        if (seen >= depth) {
            continue;
        }
        seen = depth;
        // Passes false for both orientation and location accumulation: only the children's TShapes
        // matter for depth.
        for (TopoDS_Iterator child(current, false, false); child.More(); child.Next()) {
            pending.emplace_back(child.Value(), depth + 1);
        }
    }
    return false;
}

// Nullifying the caller's handle leaves the copy in pending as the only reference this function
// holds to the root.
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
        // The children are queued only after the parent's links to them are cut. The parent's
        // handle is dropped at the end of this pass, and each child is then handled on a later
        // pass.
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

} // namespace velmor::internal
