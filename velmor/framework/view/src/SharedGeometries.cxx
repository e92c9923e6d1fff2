/*
 * Hands out one LazyGeometry per source pointer under a mutex. It keeps only weak references, so a
 * geometry is rebuilt once no one holds it.
 */
#include "SharedGeometries.hxx"

namespace velmor::internal {

std::shared_ptr<LazyGeometry> SharedGeometries::Find(const void* source,
                                                     const std::function<NodeGeometry()>& build) {
    const std::lock_guard<std::mutex> lock(myMutex);
    // operator[] adds an empty weak_ptr for a new source. lock() then gives null both for a new
    // entry and for an expired one, and expired entries stay in the map.
    std::weak_ptr<LazyGeometry>& entry = myGeometries[source];
    std::shared_ptr<LazyGeometry> geometry = entry.lock();
    if (!geometry) {
        geometry = std::make_shared<LazyGeometry>(build);
        entry = geometry;
    }
    return geometry;
}

} // namespace velmor::internal
