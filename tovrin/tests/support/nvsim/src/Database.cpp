#include "Database.h"

#include "Utf.h"

namespace nvsim {

std::optional<size_t> Database::findProfile(std::u16string_view name) const {
    for (size_t i = 0; i < profiles.size(); ++i) {
        if (equalsIgnoringAsciiCase(profiles[i].name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<size_t> Database::findApplicationOwner(const Application& app) const {
    // The driver tells applications apart by executable, folder hint and
    // command line; the same executable may appear with different hints.
    for (size_t i = 0; i < profiles.size(); ++i) {
        for (const auto& existing : profiles[i].applications) {
            if (equalsIgnoringAsciiCase(existing.appName, app.appName) &&
                equalsIgnoringAsciiCase(existing.fileInFolder, app.fileInFolder) &&
                existing.commandLine == app.commandLine) {
                return i;
            }
        }
    }
    return std::nullopt;
}

} // namespace nvsim
