// Material libraries of OBJ files: the diffuse colour, its opacity and its
// texture (with the texture's scale, offset and clamping).
#ifndef VELMOR_IMPORT_MTLPARSER_HXX
#define VELMOR_IMPORT_MTLPARSER_HXX

#include "LineWarnings.hxx"

#include <velmor/ModelData_TextureTransform.hxx>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

struct MtlMaterial {
    std::string name;
    /// Kd as written (display values), and d.
    std::optional<std::array<double, 3>> diffuse;
    std::optional<double> dissolve;
    /// map_Kd's file name as written, and its options.
    std::string texture;
    std::size_t textureLine = 0;
    ModelData_TextureTransform transform;
    bool clamp = false;
};

/// The materials of a library's text, in order; what is left out goes to
/// warnings with its line.
std::vector<MtlMaterial> ParseMtl(const std::string& text, LineWarnings& warnings);

} // namespace velmor::internal

#endif
