#pragma once

#include "LazyGeometry.hxx"
#include "SharedTextures.hxx"

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace velmor::internal {

/// One geometry per source object for all the nodes made from it, so a part
/// placed many times is triangulated and kept once. An entry lasts while a
/// node holds its geometry; the geometry's builder holds the source, so a
/// live entry's key cannot name another object. Textures of the geometries
/// are converted once too (Textures).
class SharedGeometries {
public:
    SharedGeometries() : myTextures(std::make_shared<SharedTextures>()) {}

    /// The textures of the geometries made here (geometry builders keep it).
    const std::shared_ptr<SharedTextures>& Textures() const { return myTextures; }

    /// The geometry of source, made with build unless a node still has it.
    std::shared_ptr<LazyGeometry> Find(const void* source,
                                       const std::function<NodeGeometry()>& build);

private:
    std::mutex myMutex;
    std::unordered_map<const void*, std::weak_ptr<LazyGeometry>> myGeometries;
    std::shared_ptr<SharedTextures> myTextures;
};

} // namespace velmor::internal
