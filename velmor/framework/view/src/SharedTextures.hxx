#pragma once

#include "TextureImage.hxx"

#include <velmor/ModelData_Texture.hxx>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace velmor::internal {

/// The data model's textures as the renderer takes them (TextureImage, with
/// mipmaps), each converted once however many sets and appearances use it.
/// Entries hold their texture, so a key never names another object while
/// the cache lives.
class SharedTextures {
public:
    /// The image of texture (null for a null texture).
    std::shared_ptr<const TextureImage> Find(const ModelData_Texture& texture);

private:
    struct Entry {
        ModelData_Texture texture;
        std::shared_ptr<const TextureImage> image;
    };
    std::mutex myMutex;
    std::unordered_map<const void*, Entry> myEntries;
};

/// The sampling of texture as the renderer takes it.
TextureSampling SamplingOf(const ModelData_Texture& texture);

} // namespace velmor::internal
