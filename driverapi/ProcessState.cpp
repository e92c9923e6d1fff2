/*
 * Clears each process-wide driver API cache in turn, so a test case starts as a fresh process
 * would.
 */
#include "ProcessState.h"

#include "client/DriverBinding.h"
#include "loader/OsBuild.h"
#include "loader/SystemLibraries.h"
#include "loader/TrustedLoader.h"

namespace driverapi {

void resetProcessStateForTesting() {
    resetDriverBinding();
    resetSystemLibraryCaches();
    resetOsBuildCache();
    resetTrustedLoaderCaches();
}

} // namespace driverapi
