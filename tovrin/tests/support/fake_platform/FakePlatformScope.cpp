/*
 * Clears the client's process-wide state on entry, once the fresh fake is installed, and again on
 * exit.
 */
#include "FakePlatformScope.h"

#include "ProcessStateSeam.h"

namespace fake {

FakePlatformScope::FakePlatformScope() : installed_(platform_) {
    driverapi::seams::resetProcessState();
}

FakePlatformScope::~FakePlatformScope() {
    driverapi::seams::resetProcessState();
}

} // namespace fake
