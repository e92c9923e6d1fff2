// The running Windows build, read once from the registry.
#pragma once

#include <atomic>
#include <cstdint>

namespace driverapi {

// True if the running build number is at least `build`. An unreadable build
// reads as 0 and is read again on the next call.
bool IsOsBuildAtLeast(uint32_t build);

// The build number, 0 until a complete one has been read; kept for the life
// of the process. Declared here so that the test build can clear it.
extern std::atomic<uint32_t> cachedOsBuild;

} // namespace driverapi
