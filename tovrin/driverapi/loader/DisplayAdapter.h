// The NVIDIA display adapter and what its driver package tells about itself:
// the driver key and the driver store folder.
#pragma once

#include "PlatformOwners.h"

namespace driverapi {

// Finds the first present interface of the class whose path contains
// "VEN_10DE". On success the caller owns the set in `set`.
bool FindDisplayAdapter(const Guid* interfaceClass, DevInfoSet& set, SpDevInfoData& device);

// A device registry property (size query, then the data) in a zero-filled
// block with room for the terminator(s) of string data; null if absent.
LocalBlock<uint8_t> ReadDeviceRegistryProperty(DevInfoHandle set, SpDevInfoData& device,
                                               uint32_t property, uint32_t& type);

// "SYSTEM\\CurrentControlSet\\Control\\Class\\" + the adapter's driver key.
LocalString DriverKeyPath(const Guid* interfaceClass);

// Folder of the installed driver package's INF in the driver store, without
// a trailing backslash.
LocalString DriverStoreDirectory(const Guid* interfaceClass);

} // namespace driverapi
