// The materials of a glTF file: base colour (factor, texture with its
// sampler, transform and alpha mode). Images are read once each, through the
// checked opener or from buffer views; one that cannot be used leaves its
// materials in their base colour with one warning.
#ifndef VELMOR_IMPORT_GLTFMATERIALS_HXX
#define VELMOR_IMPORT_GLTFMATERIALS_HXX

#include "GltfBuffers.hxx"
#include "MeshScene.hxx"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// A material with the texture coordinate set its texture reads.
struct GltfMaterial {
    MeshMaterial look;
    /// The TEXCOORD_n of its texture; none without a usable texture.
    std::optional<std::uint64_t> texCoord;
};

class GltfMaterials {
public:
    GltfMaterials(const Json& root, GltfBuffers& buffers, const ReferencedFiles& files,
                  std::vector<std::string>& warnings);

    /// Every material of the file, in order.
    std::vector<GltfMaterial> ReadAll();

private:
    GltfMaterial Read(std::uint64_t index);
    /// The texture of a textureInfo, with its sampler; null when it cannot
    /// be used (a warning says why, once per image).
    ModelData_Texture TextureOf(const Json& info, const std::string& material);
    /// The decoded image index (shared by the textures that use it); null
    /// when it cannot be read.
    ModelData_Texture Image(std::uint64_t index, const std::string& material);

    const Json& myRoot;
    GltfBuffers& myBuffers;
    const ReferencedFiles& myFiles;
    std::vector<std::string>& myWarnings;
    std::map<std::uint64_t, ModelData_Texture> myImages;
};

/// A colour of a glTF file (linear RGB) as a display colour (sRGB).
double LinearToDisplay(double linear);

} // namespace velmor::internal

#endif
