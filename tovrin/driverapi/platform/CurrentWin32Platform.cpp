#include "Win32Platform.h"

namespace driverapi {

Platform& currentPlatform() {
    // Never destroyed: the initialise lock may still be released at exit.
    static Platform* const platform = new Win32Platform;
    return *platform;
}

} // namespace driverapi
