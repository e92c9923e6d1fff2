// Installs a platform as the process's current platform for the lifetime of
// the scope, then restores the one installed before. Scopes nest. Only
// builds that link the fake platform can install one; tovrin.exe cannot.
#pragma once

#include "platform/Platform.h"

namespace fake {

class PlatformScope {
public:
    explicit PlatformScope(driverapi::Platform& platform);
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    driverapi::Platform* previous_;
};

} // namespace fake
