#include "FakePlatform.h"
#include "PlatformScope.h"

#include <atomic>

namespace fake {

namespace {
std::atomic<driverapi::Platform*> installedPlatform{nullptr};
} // namespace

PlatformScope::PlatformScope(driverapi::Platform& platform)
    : previous_(installedPlatform.exchange(&platform, std::memory_order_acq_rel)) {}

PlatformScope::~PlatformScope() {
    installedPlatform.store(previous_, std::memory_order_release);
}

} // namespace fake

namespace driverapi {

// Builds that link the fake instead of the real platform start with an
// empty fake Windows. Never destroyed: the initialise lock may be released
// at exit.
Platform& currentPlatform() {
    if (Platform* installed = fake::installedPlatform.load(std::memory_order_acquire))
        return *installed;
    static Platform* const platform = new fake::FakePlatform;
    return *platform;
}

} // namespace driverapi
