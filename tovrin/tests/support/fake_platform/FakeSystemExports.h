// The fake Shell32, Advapi32 and Setupapi: file names and export tables whose
// entries forward to the installed FakePlatform.
#pragma once

#include "FakePlatform.h"

namespace fake {

const std::vector<std::u16string>& systemLibraryNames();
Exports systemLibraryExports(const std::u16string& fileName);

} // namespace fake
