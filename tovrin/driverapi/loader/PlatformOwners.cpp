/*
 * Routes each LocalBlock allocation to the platform's zero-initialising LocalAlloc.
 */
#include "PlatformOwners.h"

namespace driverapi {

void* allocateZeroed(std::size_t bytes) {
    return currentPlatform().localAlloc(kLmemZeroInit, bytes);
}

} // namespace driverapi
