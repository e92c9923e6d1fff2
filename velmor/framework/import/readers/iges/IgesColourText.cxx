#include "IgesColourText.hxx"

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace velmor::internal {

namespace {
// An IGES line: 72 columns of data, the section letter in column 73, its
// sequence number in columns 74 to 80. A parameter line keeps its entity's
// directory number in columns 66 to 72.
constexpr std::size_t theDataColumns = 72;
constexpr std::size_t theParameterColumns = 64;
constexpr std::size_t theSectionColumn = 72;
constexpr int theColourEntity = 314;

int NumberIn(const std::string& line, std::size_t from, std::size_t count) {
    try {
        return line.size() >= from + count ? std::stoi(line.substr(from, count)) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

/// The delimiter the global section declares as its first (parameters) or
/// second (records) value: "1H<c>", or empty for the default.
char DeclaredDelimiter(const std::string& global, std::size_t& at, char fallback, char separator) {
    char delimiter = fallback;
    if (global.compare(at, 2, "1H") == 0 && at + 2 < global.size()) {
        delimiter = global[at + 2];
        at += 3;
    }
    if (at < global.size() && global[at] == separator) {
        ++at;
    }
    return delimiter;
}

/// True when one of the first three values after the entity type in a
/// colour definition's parameters is empty or missing.
bool HasEmptyComponent(const std::string& parameters, char delimiter, char end) {
    std::size_t at = parameters.find(delimiter); // after the entity type
    for (int component = 0; component < 3; ++component) {
        if (at == std::string::npos || parameters[at] == end) {
            return true;
        }
        const std::size_t next = parameters.find_first_of(std::string{delimiter, end}, at + 1);
        const std::string value = parameters.substr(
            at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (value.find_first_not_of(' ') == std::string::npos) {
            return true;
        }
        at = next;
    }
    return false;
}
} // namespace

std::set<int> ColoursWithEmptyComponents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string global;
    std::set<int> colours;
    std::map<int, std::string> parameters;
    std::string line;
    bool firstDirectoryLine = true;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() <= theSectionColumn) {
            continue;
        }
        const char section = line[theSectionColumn];
        if (section == 'G') {
            global += line.substr(0, theDataColumns);
        } else if (section == 'D') {
            // Entries take two lines; the first names the entity type.
            if (firstDirectoryLine && NumberIn(line, 0, 8) == theColourEntity) {
                colours.insert(NumberIn(line, 73, 7));
            }
            firstDirectoryLine = !firstDirectoryLine;
        } else if (section == 'P') {
            const int owner = NumberIn(line, 65, 7);
            if (colours.count(owner) > 0) {
                parameters[owner] += line.substr(0, theParameterColumns);
            }
        }
    }
    std::size_t at = 0;
    const char delimiter = DeclaredDelimiter(global, at, ',', ',');
    const char end = DeclaredDelimiter(global, at, ';', delimiter);
    std::set<int> empty;
    for (const auto& [owner, text] : parameters) {
        if (HasEmptyComponent(text, delimiter, end)) {
            empty.insert(owner);
        }
    }
    return empty;
}

} // namespace velmor::internal
