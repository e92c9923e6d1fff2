// The running Windows build, read once from the registry.
#pragma once

#include <cstdint>

namespace driverapi {

// True if the running build number is at least `build`. An unreadable build
// reads as 0 and is read again on the next call.
bool IsOsBuildAtLeast(uint32_t build);

void resetOsBuildCache();

} // namespace driverapi
