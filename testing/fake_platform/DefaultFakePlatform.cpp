#include "FakePlatform.h"

namespace driverapi {

// Builds that link the fake instead of the real platform start with an
// empty fake Windows. Never destroyed: the initialise lock may be released
// at exit.
Platform& defaultPlatform() {
    static Platform* const platform = new fake::FakePlatform;
    return *platform;
}

} // namespace driverapi
