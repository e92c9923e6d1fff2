// What velmor-render --version prints: its own version, and those of the
// plug-in and of Open CASCADE as the libraries this process runs with say.
#ifndef VELMOR_RENDER_VERSIONTEXT_HXX
#define VELMOR_RENDER_VERSIONTEXT_HXX

#include <filesystem>
#include <string>

namespace velmor::render {

/// The file of the loaded library (or program) whose code holds address,
/// links followed; empty when unknown.
std::filesystem::path LibraryFileOf(const void* address);

/// The version a library's file name carries ("1.0.0" of
/// "libVelmorImage.so.1.0.0"), or "" when it carries none.
std::string LibraryFileVersion(const std::filesystem::path& file);

/// Three lines: "velmor-render <version>", the plug-in's version and file,
/// Open CASCADE's version.
std::string VersionText(const std::filesystem::path& pluginFile);

} // namespace velmor::render

#endif
