/*
 * Parses OBJ text into an ObjFile, one line at a time through ObjLineParser. Each line loses its
 * '#' comment, is split into words and is dispatched by its first word. Vertex data goes onto the
 * position, texture coordinate and normal arrays. Faces, lines and points become elements whose
 * corners lie back to back in one shared corner array, each stamped with the current group and
 * material. Invalid vertex data is kept as a placeholder so later indices still line up, the
 * reason goes to the warnings, and each keyword that is not read is reported once.
 */
#include "ObjParser.hxx"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace velmor::internal {

namespace {
// Free-form geometry keywords, each reported once as not read.
const std::set<std::string_view> theFreeForm = {"cstype", "deg",  "bmat", "step", "curv",
                                                "curv2",  "surf", "parm", "trim", "hole",
                                                "scrv",   "sp",   "end",  "con"};
// Keywords skipped without a warning.
const std::set<std::string_view> theIgnored = {
    "s",     "vp",       "lod",      "usemap", "maplib", "shadow_obj", "trace_obj",
    "bevel", "c_interp", "d_interp", "ctech",  "stech",  "mg"};

/// An index word of a face ("12", "-3"): made absolute against count. False
/// with the reason in problem when it names no element that can exist.
bool ParseIndex(std::string_view word, std::uint64_t count, std::uint32_t& index,
                std::string& problem) {
    // A leading '-' makes the index relative. A '+' is allowed only without one, so '-+3' fails.
    const bool negative = !word.empty() && word[0] == '-';
    std::string_view digits = negative ? word.substr(1) : word;
    if (!digits.empty() && digits[0] == '+' && !negative) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        problem = "an index is not a number";
        return false;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            problem = "index \"" + std::string(word) + "\" is not a number";
            return false;
        }
        value = value * 10 + std::uint64_t(c - '0');
        // Checked after every digit, so value stays below 2^32 before the next multiplication and
        // the 64-bit arithmetic cannot overflow.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            problem = "index " + std::string(word) + " does not fit 32 bits";
            return false;
        }
    }
    if (value == 0) {
        problem = "index 0 names nothing (indices start at 1)";
        return false;
    }
    // Relative indices count back over the elements given so far: with 5 vertices, -1 is 5 and -5
    // is 1, while -6 fails. Positive indices are not compared with count here.
    if (negative) {
        if (value > count) {
            problem = "index " + std::string(word) + " reaches before the first of the " +
                      std::to_string(count) + " given so far";
            return false;
        }
        value = count - value + 1;
    }
    index = static_cast<std::uint32_t>(value);
    return true;
}

class ObjLineParser {
public:
    ObjLineParser(ObjFile& file, LineWarnings& warnings) : myFile(file), myWarnings(warnings) {}

    // Names for g, o, usemtl and mtllib are taken from the raw line through RestOf, so spaces
    // inside them are kept.
    void Take(const std::string& line, std::size_t number) {
        std::string_view text(line);
        if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
            text = text.substr(0, hash);
        }
        SplitWords(text, myWords);
        if (myWords.empty()) {
            return;
        }
        const std::string_view keyword = myWords[0];
        if (keyword == "v") {
            Vertex(number);
        } else if (keyword == "vt") {
            TextureCoordinate(number);
        } else if (keyword == "vn") {
            Normal(number);
        } else if (keyword == "f" || keyword == "fo") {
            Element(ObjElement::Kind::Face, number);
        } else if (keyword == "l") {
            Element(ObjElement::Kind::Line, number);
        } else if (keyword == "p") {
            Element(ObjElement::Kind::Point, number);
        } else if (keyword == "g" || keyword == "o") {
            Group(keyword == "o", RestOf(line, keyword));
        } else if (keyword == "usemtl") {
            UseMaterial(RestOf(line, keyword));
        } else if (keyword == "mtllib") {
            myFile.libraries.emplace_back(RestOf(line, keyword), number);
        } else if (theFreeForm.count(keyword) != 0) {
            Once("free-form curves and surfaces (" + std::string(keyword) + ") are not read",
                 number);
        } else if (theIgnored.count(keyword) == 0) {
            Once("the keyword \"" + std::string(keyword) + "\" is not read", number);
        }
    }

private:
    /// The text after the keyword, trimmed (names may hold spaces).
    static std::string RestOf(const std::string& line, std::string_view keyword) {
        // The keyword is the line's first word, so its first occurrence is where it stands. The
        // comment and surrounding spaces and tabs are cut from the rest.
        std::string_view rest(line);
        rest = rest.substr(rest.find(keyword) + keyword.size());
        if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
            rest = rest.substr(0, hash);
        }
        const std::size_t first = rest.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            return std::string();
        }
        const std::size_t last = rest.find_last_not_of(" \t");
        return std::string(rest.substr(first, last - first + 1));
    }

    void Once(const std::string& text, std::size_t number) {
        // Deduplicated by the full warning text, so each unread keyword is warned about at its
        // first line only.
        if (myReported.insert(text).second) {
            myWarnings.Add(number, text);
        }
    }

    /// Numbers of myWords from 1 on; false when one is not a number.
    bool Numbers(std::size_t wanted, double* out) {
        // Reading wanted numbers needs wanted + 1 words, counting the keyword.
        if (myWords.size() < wanted + 1) {
            return false;
        }
        for (std::size_t i = 0; i < wanted; ++i) {
            if (!ParseNumber(myWords[i + 1], out[i])) {
                return false;
            }
        }
        return true;
    }

    void Vertex(std::size_t number) {
        double v[6] = {};
        // Seven or more words mean 'v x y z r g b', and the colour is read with the position.
        const bool colored = myWords.size() >= 7;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        if (!Numbers(colored ? 6 : 3, v)) {
            myWarnings.Add(number, "a vertex that is not three numbers; what uses it is left out");
            // An invalid vertex is still stored, as NaN, so that later indices keep pointing at
            // the right vertices.
            v[0] = v[1] = v[2] = nan;
        } else if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) {
            myWarnings.Add(number, "a vertex coordinate that is not a finite number; what uses "
                                   "it is left out");
            v[0] = v[1] = v[2] = nan;
        }
        myFile.positions.emplace_back(v[0], v[1], v[2]);
        if (colored) {
            // colors is either empty or holds one colour per position: the first coloured vertex
            // fills in white for every vertex before it, and after that each uncoloured vertex
            // adds white.
            if (myFile.colors.empty()) {
                myFile.colors.assign(myFile.positions.size() - 1, ModelData_Color(1, 1, 1));
            }
            myFile.colors.push_back(PointColor(v[3], v[4], v[5], number));
        } else if (!myFile.colors.empty()) {
            myFile.colors.emplace_back(1.0f, 1.0f, 1.0f);
        }
    }

    ModelData_Color PointColor(double r, double g, double b, std::size_t number) {
        const double given[3] = {r, g, b};
        float values[3];
        bool clamped = false;
        for (int i = 0; i < 3; ++i) {
            // A non-finite component becomes 1 and every component is clamped into 0..1: (1.5,
            // -0.2, NaN) becomes (1, 0, 1).
            const double value = std::isfinite(given[i]) ? given[i] : 1.0;
            values[i] = static_cast<float>(std::clamp(value, 0.0, 1.0));
            clamped = clamped || values[i] != given[i];
        }
        if (clamped) {
            Once("vertex colours outside 0..1 are clamped", number);
        }
        return ModelData_Color(values[0], values[1], values[2]);
    }

    void TextureCoordinate(std::size_t number) {
        double uv[2] = {};
        if (myWords.size() == 2) {
            uv[1] = 0.0; // "vt u" alone: v is 0
        }
        // 'vt' with no number fails and is taken as (0, 0); a third value is not read.
        if (!ParseNumber(myWords.size() > 1 ? myWords[1] : std::string_view(), uv[0]) ||
            (myWords.size() > 2 && !ParseNumber(myWords[2], uv[1])) || !std::isfinite(uv[0]) ||
            !std::isfinite(uv[1])) {
            myWarnings.Add(number, "a texture coordinate that is not finite numbers is taken as "
                                   "(0, 0)");
            uv[0] = uv[1] = 0.0;
        }
        myFile.textureCoordinates.emplace_back(uv[0], uv[1]);
    }

    void Normal(std::size_t number) {
        double n[3] = {};
        if (!Numbers(3, n) || !std::isfinite(n[0]) || !std::isfinite(n[1]) ||
            !std::isfinite(n[2])) {
            myWarnings.Add(number, "a normal that is not three finite numbers; faces using it "
                                   "are drawn without normals");
            // A NaN normal keeps the index of every later normal in place.
            n[0] = n[1] = n[2] = std::numeric_limits<double>::quiet_NaN();
        }
        myFile.normals.emplace_back(n[0], n[1], n[2]);
    }

    void Element(ObjElement::Kind kind, std::size_t number) {
        ObjElement element;
        element.kind = kind;
        // Corners go into the shared array at once. On any failure the array is cut back to first,
        // so no corners of a rejected element remain.
        element.first = myFile.corners.size();
        element.line = number;
        element.group = myGroup;
        element.material = myMaterial;
        for (std::size_t w = 1; w < myWords.size(); ++w) {
            ObjCorner corner;
            std::string problem;
            if (!ParseCorner(myWords[w], corner, problem)) {
                myFile.corners.resize(element.first);
                myWarnings.Add(number,
                               "a " + std::string(NameOf(kind)) + " is left out: " + problem);
                return;
            }
            myFile.corners.push_back(corner);
        }
        element.count = static_cast<std::uint32_t>(myFile.corners.size() - element.first);
        const std::uint32_t least = kind == ObjElement::Kind::Face   ? 3
                                    : kind == ObjElement::Kind::Line ? 2
                                                                     : 1;
        if (element.count < least) {
            myFile.corners.resize(element.first);
            myWarnings.Add(number, "a " + std::string(NameOf(kind)) + " of " +
                                       std::to_string(element.count) + " corners is left out");
            return;
        }
        myFile.elements.push_back(element);
    }

    static const char* NameOf(ObjElement::Kind kind) {
        return kind == ObjElement::Kind::Face   ? "face"
               : kind == ObjElement::Kind::Line ? "line"
                                                : "point";
    }

    bool ParseCorner(std::string_view word, ObjCorner& corner, std::string& problem) {
        // A corner word is 'v', 'v/vt', 'v//vn' or 'v/vt/vn', and its pieces map in order to
        // vertex, texture and normal.
        std::uint32_t* targets[3] = {&corner.vertex, &corner.texture, &corner.normal};
        // Counts are taken as they stand at this line, so relative indices look back only over
        // earlier lines.
        const std::uint64_t counts[3] = {myFile.positions.size(), myFile.textureCoordinates.size(),
                                         myFile.normals.size()};
        for (int part = 0; part < 3 && !word.empty(); ++part) {
            const std::size_t slash = word.find('/');
            const std::string_view piece = word.substr(0, slash);
            // An empty texture or normal piece is skipped, leaving that field as ObjCorner sets
            // it. An empty vertex piece fails, as in '/2'.
            if (!piece.empty() || part == 0) {
                if (!ParseIndex(piece, counts[part], *targets[part], problem)) {
                    return false;
                }
            }
            // Text after a third slash is not read: '1/2/3/4' uses 1, 2 and 3.
            word = slash == std::string_view::npos ? std::string_view() : word.substr(slash + 1);
        }
        return true;
    }

    void Group(bool object, const std::string& name) {
        (object ? myObject : myGroupName) = name;
        // 'o' starts a new object and clears the group name, so elements under it fall back to the
        // object's name until the next 'g'.
        if (object) {
            myGroupName.clear();
        }
        const std::string& key = myGroupName.empty() ? myObject : myGroupName;
        // Groups are numbered by the first appearance of their key, and a key seen again reuses
        // its index.
        const auto [it, added] = myGroups.emplace(key, myFile.groups.size());
        if (added) {
            myFile.groups.push_back(key);
        }
        myGroup = it->second;
    }

    void UseMaterial(const std::string& name) {
        // Materials are numbered by the first 'usemtl' of each name, in the order of
        // ObjFile::materials.
        const auto [it, added] = myMaterials.emplace(name, myFile.materials.size());
        if (added) {
            myFile.materials.push_back(name);
        }
        myMaterial = it->second;
    }

    ObjFile& myFile;
    LineWarnings& myWarnings;
    // Reused for every line; its views point into the line being taken and are valid only during
    // Take.
    std::vector<std::string_view> myWords;
    std::set<std::string> myReported;
    // The empty name maps to group 0, which elements take before any 'g' or 'o'.
    std::map<std::string, std::size_t> myGroups{{std::string(), 0}};
    std::map<std::string, std::size_t> myMaterials;
    std::string myObject;
    std::string myGroupName;
    std::size_t myGroup = 0;
    std::size_t myMaterial = 0;
};
} // namespace

// Splits on spaces, tabs, carriage returns, vertical tabs and form feeds, so CRLF line ends leave
// no word behind. The words are views into line and must not outlive it.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r' ||
                                    line[at] == '\v' || line[at] == '\f')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r' &&
               line[at] != '\v' && line[at] != '\f') {
            ++at;
        }
        if (at > start) {
            words.push_back(line.substr(start, at - start));
        }
    }
}

bool ParseNumber(std::string_view word, double& value) {
    // A leading '+' is removed because std::from_chars does not accept one.
    if (!word.empty() && word[0] == '+') {
        word.remove_prefix(1);
    }
    if (word.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be consumed, so '1.5x' fails, and an out-of-range value fails too.
    // from_chars accepts 'inf' and 'nan', which is why callers check for finite values.
    return error == std::errc() && end == word.data() + word.size();
}

void ParseObj(const std::string& text, ObjFile& file, LineWarnings& warnings) {
    ObjLineParser parser(file, warnings);
    ForEachLine(text,
                [&](const std::string& line, std::size_t number) { parser.Take(line, number); });
}

} // namespace velmor::internal
