// The nesting scan of a STEP file, before OCCT's parser sees it.
#ifndef VELMOR_IMPORT_STEPNESTING_HXX
#define VELMOR_IMPORT_STEPNESTING_HXX

#include <filesystem>
#include <optional>
#include <string>

namespace velmor::internal {

/// Why the STEP file's lists are nested too deeply to parse safely (OCCT's
/// parser recurses into them), or nothing. One pass over the bytes, skipping
/// strings and comments.
std::optional<std::string> CheckStepNesting(const std::filesystem::path& path);

} // namespace velmor::internal

#endif
