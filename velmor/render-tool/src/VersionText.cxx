/*
 * Builds the --version text from the project's version, the plug-in's file name and the file name
 * of whichever library holds Standard::Allocate in this process, falling back to the headers'
 * version number.
 */
#include "VersionText.hxx"

#include "FileNames.hxx"
#include "ProjectVersion.hxx"

#include <Standard.hxx>
#include <Standard_Version.hxx>

#include <dlfcn.h>

namespace velmor::render {

namespace fs = std::filesystem;

fs::path LibraryFileOf(const void* address) {
    Dl_info info{};
    // An address inside no loaded object gives an empty path, which in turn yields no version.
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return fs::path();
    }
    std::error_code error;
    const fs::path file = fs::canonical(fs::path(info.dli_fname), error);
    // When resolving links fails, the name exactly as dladdr reported it is used.
    return error ? fs::path(info.dli_fname) : file;
}

std::string LibraryFileVersion(const fs::path& file) {
    const std::string name = file.filename().string();
    // The last ".so." counts, so "libX.so.7.6.3" yields "7.6.3".
    const std::size_t suffix = name.rfind(".so.");
    if (suffix == std::string::npos) {
        return std::string();
    }
    const std::string version = name.substr(suffix + 4);
    // Only dotted digits pass: "7.6.3" is kept, while "7..6", ".7", "7." or "7.6rc" each give an
    // empty result.
    const bool wellFormed = !version.empty() && version.front() != '.' && version.back() != '.' &&
                            version.find_first_not_of("0123456789.") == std::string::npos &&
                            version.find("..") == std::string::npos;
    return wellFormed ? version : std::string();
}

std::string VersionText(const fs::path& pluginFile) {
    const std::string pluginVersion = LibraryFileVersion(pluginFile);
    // The kernel library actually loaded; the headers' number when its file
    // name says nothing.
    std::string occtVersion =
        LibraryFileVersion(LibraryFileOf(reinterpret_cast<const void*>(&Standard::Allocate)));
    if (occtVersion.empty()) {
        occtVersion = OCC_VERSION_COMPLETE;
    }
    return std::string("velmor-render ") + ProjectVersion + "\n" + "image writer plug-in " +
           (pluginVersion.empty() ? "(version unknown)" : pluginVersion) + " (" +
           (pluginFile.empty() ? std::string("file unknown") : ShownName(pluginFile.string())) +
           ")\n" + "Open CASCADE " + occtVersion + "\n";
}

} // namespace velmor::render
