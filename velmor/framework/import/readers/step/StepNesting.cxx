/*
 * Scans a STEP file's raw bytes in 64 KiB blocks and reports as soon as list nesting passes
 * theMaxNesting. A small state machine counts parenthesis depth, but only outside quoted strings
 * and slash-star comments. State and depth carry over from one block to the next, so a string or
 * comment may span a block boundary. If the limit is never passed, or the file cannot be opened,
 * it returns nothing.
 */
#include "StepNesting.hxx"

#include "NestingLimits.hxx"

#include <fstream>
#include <vector>

namespace velmor::internal {

std::optional<std::string> CheckStepNesting(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    enum class State { Text, String, CommentStart, Comment, CommentEnd } state = State::Text;
    int depth = 0;
    std::vector<char> block(1 << 16);
    // The gcount test keeps the last, partial block. read reports failure when fewer bytes than
    // the block size remain, yet gcount still holds how many it read.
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
                    // Clamped at zero, so a stray closing bracket cannot let later lists nest
                    // deeper than the limit before being reported.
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
                    // i is signed, so this also works at index 0, when the slash ended the
                    // previous block.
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

} // namespace velmor::internal
