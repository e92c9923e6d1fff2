// The syntax of OBJ files: vertices, texture coordinates, normals, faces,
// lines and points, groups and objects, materials named and libraries
// referred to. Indices are checked to fit 32 bits as they are read; whether
// they name a vertex is known once the whole file is read.
#ifndef VELMOR_IMPORT_OBJPARSER_HXX
#define VELMOR_IMPORT_OBJPARSER_HXX

#include "LineWarnings.hxx"

#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_Point.hxx>
#include <velmor/ModelData_XY.hxx>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::internal {

/// One corner of a face, line or point: 1-based indices into the vertices,
/// texture coordinates and normals (negative ones already made absolute),
/// 0 for none.
struct ObjCorner {
    std::uint32_t vertex = 0;
    std::uint32_t texture = 0;
    std::uint32_t normal = 0;
};

struct ObjElement {
    enum class Kind { Face, Line, Point };
    Kind kind = Kind::Face;
    /// Its corners: ObjFile::corners[first, first + count).
    std::size_t first = 0;
    std::uint32_t count = 0;
    std::size_t line = 0;
    /// Indices into ObjFile::groups and ObjFile::materials (0: none used).
    std::size_t group = 0;
    std::size_t material = 0;
};

struct ObjFile {
    /// Vertices; a vertex that is not three finite numbers is kept as NaN
    /// (its index still counts) and what uses it is left out.
    std::vector<ModelData_Point> positions;
    /// One per vertex once any vertex gives a colour (white for the others).
    std::vector<ModelData_Color> colors;
    /// As the file gives them (v grows upwards).
    std::vector<ModelData_XY> textureCoordinates;
    std::vector<ModelData_Direction> normals;
    std::vector<ObjCorner> corners;
    std::vector<ObjElement> elements;
    /// Names of groups (or objects); the first is the unnamed one.
    std::vector<std::string> groups{std::string()};
    /// Names given to usemtl; the first is "no material".
    std::vector<std::string> materials{std::string()};
    /// mtllib names, each with its line.
    std::vector<std::pair<std::string, std::size_t>> libraries;
};

/// Parses text (UTF-8) into file; what is left out goes to warnings with
/// its line (an index that does not fit 32 bits, a face of fewer than three
/// corners, a keyword that is not read).
void ParseObj(const std::string& text, ObjFile& file, LineWarnings& warnings);

/// Splits text into lines (handling \r\n, and a backslash continuing a
/// line), giving each with its 1-based number to take(line, number).
template <class Take> void ForEachLine(const std::string& text, Take take) {
    std::size_t number = 0;
    std::size_t at = 0;
    std::string joined;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::size_t stop = end;
        if (stop > at && text[stop - 1] == '\r') {
            --stop;
        }
        ++number;
        const bool continues = stop > at && text[stop - 1] == '\\';
        joined.append(text, at, (continues ? stop - 1 : stop) - at);
        at = end + 1;
        if (continues && at < text.size()) {
            joined += ' ';
            continue;
        }
        take(joined, number);
        joined.clear();
    }
}

/// The whitespace-separated words of line, as views into it.
void SplitWords(std::string_view line, std::vector<std::string_view>& words);

/// A number written in a file (a leading '+' allowed; "nan" and "inf" are
/// numbers that are not finite), or false.
bool ParseNumber(std::string_view word, double& value);

} // namespace velmor::internal

#endif
