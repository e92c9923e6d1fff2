// Loads a driver library only from a trusted place: where the display driver
// registered it (if that lies in the Windows or a Program Files folder), else
// the system directory. Never along the default search path.
#pragma once

#include "PlatformOwners.h"

#include <atomic>

namespace driverapi {

// Search-location bits are cleared from caller flags: the path handed to the
// loader is always a full path.
constexpr uint32_t kLoadFlagsMask = 0xFFFFE0F7;

// The entry the driver API client calls; null with the last-error value set.
ModuleHandle LoadDriverLibrary(const char16_t* name, uint32_t flags);
ModuleHandle LoadTrustedModule(const char16_t* path, uint32_t flags);
ModuleHandle LoadSystemModule(const char16_t* name, uint32_t flags);
bool IsTrustedModulePath(const char16_t* path);
// Shell folder, one backslash, suffix.
LocalString KnownFolderFilePath(int32_t folder, const char16_t* suffix);

// Whether the system is older than 6.1, computed at the first trust test
// and kept for the life of the process. Verdict and "computed" marker live
// in one atomic, so no caller sees the marker without the verdict. Declared
// here so that the test build can clear it.
enum VersionVerdict : uint32_t { kNotComputed = 0, kOlderThan61 = 1, kAtLeast61 = 2 };
extern std::atomic<uint32_t> versionVerdict;

} // namespace driverapi
