// Where the installed NVIDIA display driver keeps a module: what it
// registered, else its driver store folder (or the system directory).
#pragma once

#include "PlatformOwners.h"

namespace driverapi {

// Owned absolute path, or null with the last-error value set (126: the driver
// has no such module).
LocalString LocateDriverModule(const char16_t* name);

// The entry as the driver registered it (bare name, path relative to the
// system directory, or absolute path), or null with the last-error value set.
LocalString FindModuleRegistration(const char16_t* name);

} // namespace driverapi
