// Reading and atomically replacing the database file. Paths are UTF-8.
#pragma once

#include <optional>
#include <string>

namespace nvsim {

struct FileResult {
    bool ok = false;
    bool readOnly = false; // the target is marked read-only
    std::string error;     // what went wrong, for the diagnostic line
};

// Whole contents, or nullopt with the reason in error.
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

// Writes a temporary file beside path, flushes it to disk, then renames it
// over path, so readers see either the old or the new file, never a part.
// A read-only target is refused and left as it was.
FileResult replaceFileAtomically(const std::string& path, const std::string& contents);

} // namespace nvsim
