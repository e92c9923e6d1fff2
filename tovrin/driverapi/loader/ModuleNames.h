// Module file names: matching a registered entry against a module name and
// settling a name's extension.
#pragma once

#include "PlatformOwners.h"

#include <cstddef>

namespace driverapi {

// Index of the "." that begins the extension, or the length when there is
// none. Scans back from the end for "\\" or "."; the first character is never
// examined, so a leading dot does not begin an extension.
std::size_t ExtensionStart(const char16_t* name, std::size_t length);

// True if the entry (a bare name or a path) names the module file.
bool ModuleFileNameMatches(const char16_t* entry, const char16_t* module);

// The name with ".dll" added when it has no extension, a lone trailing "."
// removed, or a plain copy; null on failure.
LocalString WithDefaultExtension(const char16_t* name);

} // namespace driverapi
