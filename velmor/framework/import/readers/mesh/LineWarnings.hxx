// Warnings about lines of a text file, at most a few in full: a file with a
// million bad lines gives a dozen warnings, not a million.
#ifndef VELMOR_IMPORT_LINEWARNINGS_HXX
#define VELMOR_IMPORT_LINEWARNINGS_HXX

#include <cstddef>
#include <string>
#include <vector>

namespace velmor::internal {

class LineWarnings {
public:
    /// fileName prefixes each warning ("a.mtl, line 3: ..."); empty for the
    /// model file itself ("line 3: ...").
    explicit LineWarnings(std::string fileName = std::string()) : myFile(std::move(fileName)) {}

    /// A problem at line (1-based).
    void Add(std::size_t line, const std::string& text);
    /// A problem of the whole file.
    void AddGeneral(const std::string& text) { myGeneral.push_back(text); }

    /// Every warning, the count of those not shown in full last.
    std::vector<std::string> Take();

private:
    static constexpr std::size_t theShown = 10;
    std::string myFile;
    std::vector<std::string> myLines;
    std::vector<std::string> myGeneral;
    std::size_t myHidden = 0;
};

} // namespace velmor::internal

#endif
