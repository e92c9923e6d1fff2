#pragma once

#include <string>

namespace tovrin {

// The compiler's build date as "Aug 27 2018" ("Aug 7 2018" for single-digit
// days: the compiler's padding space is dropped).
std::string buildDateText();

// The same rule applied to any __DATE__-style text.
std::string normaliseBuildDate(const char* compilerDate);

} // namespace tovrin
