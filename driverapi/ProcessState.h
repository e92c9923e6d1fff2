// The driver API client keeps its caches for the life of the process and
// never resets them. Test fixtures that run many cases in one process use
// this to start each case as a fresh process would: it forgets the bound
// driver, the bound system libraries, the build number and the version
// verdict (it unloads nothing). The product never calls it.
#pragma once

namespace driverapi {

void resetProcessStateForTesting();

} // namespace driverapi
