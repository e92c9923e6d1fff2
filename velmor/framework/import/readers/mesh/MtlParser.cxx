/*
 * Parses an MTL library line by line. Text after '#' is cut off, each line is split into words,
 * and 'newmtl' starts a material that later statements fill in. Statements before any 'newmtl' are
 * ignored, as are keywords other than Kd, d and map_Kd. ReadTextureMap reads map_Kd's options and
 * file name, turning the scale and offset into a texture transform.
 */
#include "MtlParser.hxx"

#include "ObjParser.hxx"

#include <array>
#include <cmath>
#include <map>

namespace velmor::internal {

namespace {
/// How many numbers each option of a texture map statement takes (at most;
/// the scale, offset and turbulence take one to three).
const std::map<std::string_view, int> theMapOptions = {
    {"-blendu", 1}, {"-blendv", 1},  {"-bm", 1},   {"-boost", 1}, {"-cc", 1},
    {"-clamp", 1},  {"-imfchan", 1}, {"-mm", 2},   {"-o", 3},     {"-s", 3},
    {"-t", 3},      {"-texres", 1},  {"-type", 1},
};

/// map_Kd's words: options, then the file name (which may hold spaces).
void ReadTextureMap(const std::string& line, const std::vector<std::string_view>& words,
                    std::size_t number, MtlMaterial& material, LineWarnings& warnings) {
    // These defaults give the identity transform: v' = 1 - (1 - v) = v.
    double scale[2] = {1.0, 1.0};
    double offset[2] = {0.0, 0.0};
    std::size_t w = 1;
    // Options are words of more than one character that start with '-'. An unknown one ends the
    // options, so a file named '-x.png' is read as the name.
    while (w < words.size() && words[w].size() > 1 && words[w][0] == '-') {
        const auto option = theMapOptions.find(words[w]);
        if (option == theMapOptions.end()) {
            break;
        }
        const std::string_view name = words[w++];
        // Numeric options stop taking values at the first word that is not a number, so '-s 2
        // tex.png' takes one value and leaves 'tex.png' as the name. Other options take their
        // words as they are.
        const bool numeric = name == "-o" || name == "-s" || name == "-t" || name == "-mm" ||
                             name == "-boost" || name == "-texres";
        for (int taken = 0; taken < option->second && w < words.size(); ++taken) {
            double value = 0.0;
            if (numeric && !ParseNumber(words[w], value)) {
                break;
            }
            // -clamp takes its word as it is: only 'on' turns clamping on.
            if (name == "-clamp") {
                material.clamp = words[w] == "on";
            } else if (name == "-s" && taken < 2 && std::isfinite(value)) {
                scale[taken] = value;
            } else if (name == "-o" && taken < 2 && std::isfinite(value)) {
                offset[taken] = value;
            }
            ++w;
        }
    }
    // Options that ran to the end of the line, or a bare map_Kd, leave no name.
    if (w >= words.size()) {
        warnings.Add(number, "a texture map without a file name is left out");
        return;
    }
    // The name runs from its first word to the end of the line.
    const std::size_t start = static_cast<std::size_t>(words[w].data() - line.data());
    const std::size_t end =
        static_cast<std::size_t>(words.back().data() - line.data()) + words.back().size();
    material.texture = line.substr(start, end - start);
    // For the transform below, -s 2 2 with -o 0.25 0.5 gives scale (2, 2) and offset (0.25, 1 - 2
    // - 0.5) = (0.25, -1.5).
    material.textureLine = number;
    // OBJ's v grows upwards and ours downwards: v' = 1 - (s (1 - v) + o)
    // is s v + (1 - s - o).
    material.transform = ModelData_TextureTransform(
        ModelData_XY(offset[0], 1.0 - scale[1] - offset[1]), 0.0, ModelData_XY(scale[0], scale[1]));
}
} // namespace

std::vector<MtlMaterial> ParseMtl(const std::string& text, LineWarnings& warnings) {
    std::vector<MtlMaterial> materials;
    std::vector<std::string_view> words;
    ForEachLine(text, [&](const std::string& full, std::size_t number) {
        // The copy is cut at '#' so that the words and the name offsets below all point into the
        // cut text; a '#' inside a name ends the name there.
        std::string line = full;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) {
            line.resize(hash);
        }
        SplitWords(line, words);
        if (words.empty()) {
            return;
        }
        const std::string_view keyword = words[0];
        if (keyword == "newmtl") {
            MtlMaterial material;
            // The name runs from the second word to the end of the last, keeping inner spaces;
            // 'newmtl' alone gives an empty name.
            const std::size_t start = words.size() > 1
                                          ? static_cast<std::size_t>(words[1].data() - line.data())
                                          : line.size();
            const std::size_t end =
                static_cast<std::size_t>(words.back().data() - line.data()) + words.back().size();
            material.name = words.size() > 1 ? line.substr(start, end - start) : std::string();
            materials.push_back(std::move(material));
            return;
        }
        // Statements before the first newmtl have no material to go to and are dropped without a
        // warning.
        if (materials.empty()) {
            return;
        }
        MtlMaterial& material = materials.back();
        if (keyword == "Kd") {
            std::array<double, 3> rgb{};
            bool valid = words.size() >= 2;
            for (std::size_t i = 0; valid && i < 3; ++i) {
                // "Kd r" alone gives grey.
                valid = ParseNumber(words[std::min<std::size_t>(i + 1, words.size() - 1)], rgb[i]);
            }
            if (valid) {
                material.diffuse = rgb;
            } else {
                warnings.Add(number, "the diffuse colour of material \"" + material.name +
                                         "\" is not numbers (spectral and CIE XYZ colours are "
                                         "not read) and is skipped");
            }
        } else if (keyword == "d" && words.size() >= 2) {
            // "d -halo 0.5" has the factor last.
            double dissolve = 1.0;
            // A last word that is not a number leaves dissolve unset, without a warning.
            if (ParseNumber(words.back(), dissolve)) {
                material.dissolve = dissolve;
            }
        } else if (keyword == "map_Kd") {
            ReadTextureMap(line, words, number, material, warnings);
        }
    });
    return materials;
}

} // namespace velmor::internal
