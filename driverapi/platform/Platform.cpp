/*
 * Holds the platform the loader calls through. A PlatformScope installs one and puts the previous
 * one back when it ends, so scopes nest; with none installed, the default platform is used.
 */
#include "Platform.h"

#include <atomic>

namespace driverapi {

namespace {
std::atomic<Platform*> installedPlatform{nullptr};
} // namespace

Platform& currentPlatform() {
    Platform* installed = installedPlatform.load(std::memory_order_acquire);
    return installed ? *installed : defaultPlatform();
}

// The exchange returns whatever was installed before, possibly null.
PlatformScope::PlatformScope(Platform& platform)
    : previous_(installedPlatform.exchange(&platform, std::memory_order_acq_rel)) {}

PlatformScope::~PlatformScope() {
    installedPlatform.store(previous_, std::memory_order_release);
}

} // namespace driverapi
