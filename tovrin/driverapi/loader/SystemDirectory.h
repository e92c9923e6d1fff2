// Paths in the Windows system directory.
#pragma once

#include "PlatformOwners.h"

namespace driverapi {

// System directory, one backslash, file name; null on failure (also when the
// platform cannot report the system directory).
LocalString SystemDirectoryFilePath(const char16_t* fileName);

// Owned copy of the system directory; null on failure. Clears the last-error
// value first.
LocalString CopySystemDirectory();

} // namespace driverapi
