/*
 * Resets the driver process state both when a scope is built and again when it is destroyed.
 */
#include "FakePlatformScope.h"

#include "ProcessState.h"

namespace fake {

FakePlatformScope::FakePlatformScope() : installed_(platform_) {
    driverapi::resetProcessStateForTesting();
}

FakePlatformScope::~FakePlatformScope() {
    driverapi::resetProcessStateForTesting();
}

} // namespace fake
