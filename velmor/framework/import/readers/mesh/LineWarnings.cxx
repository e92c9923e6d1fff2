/*
 * Collects warnings tied to line numbers, prefixed with the file name when there is one, and keeps
 * only the first theShown of them while counting the rest. Take returns the general warnings, then
 * the line warnings, then a count of the hidden ones, and resets everything for reuse.
 */
#include "LineWarnings.hxx"

namespace velmor::internal {

void LineWarnings::Add(std::size_t line, const std::string& text) {
    if (myLines.size() >= theShown) {
        ++myHidden;
        return;
    }
    myLines.push_back((myFile.empty() ? std::string() : myFile + ", ") + "line " +
                      std::to_string(line) + ": " + text);
}

std::vector<std::string> LineWarnings::Take() {
    std::vector<std::string> all = std::move(myGeneral);
    all.insert(all.end(), myLines.begin(), myLines.end());
    if (myHidden > 0) {
        all.push_back((myFile.empty() ? std::string() : myFile + ": ") + std::to_string(myHidden) +
                      " more lines with problems like these");
    }
    myLines.clear();
    myGeneral.clear();
    myHidden = 0;
    return all;
}

} // namespace velmor::internal
