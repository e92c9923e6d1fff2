// A second, deliberately plain model of the loader's string and path rules,
// written over std::u16string. The fuzz targets compare the loader's results
// with it, so a fault shows up as a difference, not only as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fuzz::reference {

std::u16string lowerAscii(std::u16string text);
bool isAbsolutePath(const std::u16string& text);
bool hasPathSeparator(const std::u16string& text);

// Index of the extension's dot, or the length when there is none.
std::size_t extensionStart(const std::u16string& name);
bool moduleFileNameMatches(const std::u16string& entry, const std::u16string& module);
std::u16string withDefaultExtension(const std::u16string& name);
std::u16string joinPath(const std::u16string& directory, const std::u16string& name);
std::optional<std::u16string> duplicatePrefix(const std::u16string& text, int64_t count);

// The build number that "CurrentBuildNumber" of this type and raw data
// yields (0 for anything that is not a string of decimal digits).
uint32_t buildNumber(uint32_t type, const std::string& bytes);

} // namespace fuzz::reference
