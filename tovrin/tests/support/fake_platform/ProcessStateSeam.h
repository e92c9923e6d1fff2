// What tests need of the driver API client's process-wide state and the
// product does not: the client fills its caches once and never resets them,
// so a test that runs many cases in one process starts each from a clean
// state with resetProcessState(): it forgets the bound driver, the bound
// system libraries, the build number and the version verdict (it unloads
// nothing), as a new process would. Linked into test builds only.
#pragma once

#include <cstdint>

namespace driverapi::seams {

void resetProcessState();

// Entry-point calls in progress (the client's atomic counter).
int32_t callsInFlight();

} // namespace driverapi::seams
