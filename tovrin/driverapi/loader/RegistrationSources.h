// The places where a display driver registers its modules: the kernel
// services bound to the adapter, string values of registry keys, and the
// value names of registration keys.
#pragma once

#include "PlatformOwners.h"

#include <cstdint>

namespace driverapi {

// Enumeration of a key's value names gives up after this many consecutive
// failures other than "no more items", so a failing platform cannot spin it.
constexpr uint32_t kMaxConsecutiveEnumFailures = 64;

LocalString FindModuleInDeviceServices(const char16_t* module, const Guid* interfaceClass);
LocalString ServiceImageForModule(const char16_t* module, const char16_t* serviceName);
// `valueNames` ends with a null entry.
LocalString FindModuleInKeyValues(const char16_t* module, RegKeyHandle root, const char16_t* subKey,
                                  const char16_t* const* valueNames);
// `keyPaths` ends with a null entry.
LocalString FindModuleInValueNames(const char16_t* module, RegKeyHandle root,
                                   const char16_t* const* keyPaths);

} // namespace driverapi
