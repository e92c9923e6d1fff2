#pragma once

#include "RenderGeometry.hxx"

#include <functional>
#include <mutex>
#include <optional>

namespace velmor::internal {

/// Geometry made on first use (triangulation can be costly, and a node may
/// never be drawn) and kept afterwards. A node may sit in scenes updated on
/// different threads, so the first build is serialised.
class LazyGeometry {
public:
    explicit LazyGeometry(std::function<NodeGeometry()> build) : myBuild(std::move(build)) {}

    /// The geometry, built now if needed. An exception of the builder passes
    /// through and the next call tries again.
    const NodeGeometry& Get() {
        const std::lock_guard<std::mutex> lock(myMutex);
        if (!myGeometry) {
            myGeometry = myBuild();
        }
        return *myGeometry;
    }

private:
    std::function<NodeGeometry()> myBuild;
    std::optional<NodeGeometry> myGeometry;
    std::mutex myMutex;
};

} // namespace velmor::internal
