// Installs a fresh FakePlatform as the process platform for a scope and
// starts the driver API client from a clean state, as a new process would
// (and again when the scope ends):
//
//     fake::FakePlatformScope fake;
//     fake->setBuildNumber(u"19045");
//     fake->addSystemModule(u"nvapi64.dll", {{"nvapi_QueryInterface", ...}});
#pragma once

#include "FakePlatform.h"
#include "PlatformScope.h"

namespace fake {

class FakePlatformScope {
public:
    FakePlatformScope();
    ~FakePlatformScope();
    FakePlatformScope(const FakePlatformScope&) = delete;
    FakePlatformScope& operator=(const FakePlatformScope&) = delete;

    FakePlatform& platform() { return platform_; }
    FakePlatform* operator->() { return &platform_; }
    FakePlatform& operator*() { return platform_; }

private:
    FakePlatform platform_;
    PlatformScope installed_;
};

} // namespace fake
