/*
 * Turns the simulator's environment variables into a Config, and maps function names to interface
 * IDs and back. fromEnvironment reads each variable through environmentValue, splits lists with
 * split and trim, and parses numbers with parseInteger. NVSIM_FAIL and NVSIM_MISSING resolve names
 * through interfaceIdByName, which shares its table with interfaceName and knownInterfaceIds. A
 * malformed entry does not throw: it stores a message in Config::error and stops parsing that
 * variable, and the entries before it stay applied.
 */
#include "Config.h"

#include "Utf.h"

#include <NvApiInterfaceIds.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace nvsim {

namespace {

// Built once on first use. Its order is the order knownInterfaceIds returns, and its names carry
// no NvAPI_ prefix because interfaceIdByName strips it.
const std::vector<std::pair<const char*, uint32_t>>& interfaceTable() {
    static const std::vector<std::pair<const char*, uint32_t>> table = {
        {"Initialize", nvapi_id::Initialize},
        {"PreCallHook", nvapi_id::PreCallHook},
        {"PostCallHook", nvapi_id::PostCallHook},
        {"GetErrorMessage", nvapi_id::GetErrorMessage},
        {"GetInterfaceVersionString", nvapi_id::GetInterfaceVersionString},
        {"EnumPhysicalGPUs", nvapi_id::EnumPhysicalGPUs},
        {"GPU_GetFullName", nvapi_id::GPU_GetFullName},
        {"DRS_CreateSession", nvapi_id::DRS_CreateSession},
        {"DRS_DestroySession", nvapi_id::DRS_DestroySession},
        {"DRS_LoadSettings", nvapi_id::DRS_LoadSettings},
        {"DRS_SaveSettings", nvapi_id::DRS_SaveSettings},
        {"DRS_CreateProfile", nvapi_id::DRS_CreateProfile},
        {"DRS_SetCurrentGlobalProfile", nvapi_id::DRS_SetCurrentGlobalProfile},
        {"DRS_GetCurrentGlobalProfile", nvapi_id::DRS_GetCurrentGlobalProfile},
        {"DRS_GetProfileInfo", nvapi_id::DRS_GetProfileInfo},
        {"DRS_FindProfileByName", nvapi_id::DRS_FindProfileByName},
        {"DRS_EnumProfiles", nvapi_id::DRS_EnumProfiles},
        {"DRS_CreateApplication", nvapi_id::DRS_CreateApplication},
        {"DRS_EnumApplications", nvapi_id::DRS_EnumApplications},
        {"DRS_SetSetting", nvapi_id::DRS_SetSetting},
        {"DRS_EnumSettings", nvapi_id::DRS_EnumSettings},
    };
    return table;
}

// Environment values as UTF-8; on Windows read as UTF-16 so paths outside
// the ANSI code page survive.
std::optional<std::string> environmentValue(const char* name) {
#ifdef _WIN32
    std::wstring wideName(name, name + std::char_traits<char>::length(name));
    // With a null buffer this call returns the size needed, terminator included, or 0 if no value
    // can be read.
    const DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    // A zero with any error other than not-found is taken as a variable that is set but empty.
    if (needed == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
            return std::nullopt;
        }
        return std::string();
    }
    std::wstring value(needed, L'\0');
    const DWORD got = GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
    // The second call returns the length without the terminator, so resizing drops the
    // terminator's slot: for "abc", needed is 4 and got is 3.
    value.resize(got);
    // Text that is not valid UTF-16 becomes an empty string, not nullopt, so the variable still
    // counts as set.
    return utf16ToUtf8(std::u16string(value.begin(), value.end())).value_or(std::string());
#else
    const char* value = std::getenv(name);
    if (!value) {
        return std::nullopt;
    }
    return std::string(value);
#endif
}

// Always yields at least one part. "a,,b" gives "a", "" and "b"; an empty text gives one empty
// part. When find returns npos, substr takes the rest of the text.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Only spaces and tabs are stripped; a text of nothing but blanks trims to empty.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<long long> parseInteger(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    // Base 0 reads "0x1F" as hexadecimal, a leading 0 as octal and anything else as decimal. Any
    // character left after the number rejects the whole text.
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (*end != '\0') {
        return std::nullopt;
    }
    return value;
}

// "Name=status" or "Name#N=status", comma separated.
void parseFailures(const std::string& text, Config& config) {
    // Empty entries, such as one left by a trailing comma, are skipped.
    for (const auto& rawEntry : split(text, ',')) {
        const auto entry = trim(rawEntry);
        if (entry.empty()) {
            continue;
        }
        const auto equals = entry.find('=');
        if (equals == std::string::npos) {
            config.error = "NVSIM_FAIL: '" + entry + "' lacks '=status'";
            return;
        }
        auto name = trim(entry.substr(0, equals));
        InjectedFailure failure;
        // For "DRS_SetSetting#2=-5", onlyCall becomes 2, the name becomes "DRS_SetSetting" and the
        // status -5.
        const auto hash = name.find('#');
        if (hash != std::string::npos) {
            const auto call = parseInteger(name.substr(hash + 1));
            // The call number must be at least 1, because 0 in onlyCall means every call, and it
            // must fit 32 bits.
            if (!call || *call < 1 || *call > 0xFFFFFFFFll) {
                config.error = "NVSIM_FAIL: '" + entry + "' has a bad call number";
                return;
            }
            failure.onlyCall = static_cast<uint32_t>(*call);
            name = name.substr(0, hash);
        }
        const auto id = interfaceIdByName(name);
        if (!id) {
            config.error = "NVSIM_FAIL: unknown function '" + name + "'";
            return;
        }
        const auto status = parseInteger(trim(entry.substr(equals + 1)));
        // The status must fit in int32_t before it is narrowed.
        if (!status || *status < INT32_MIN || *status > INT32_MAX) {
            config.error = "NVSIM_FAIL: '" + entry + "' has a bad status";
            return;
        }
        failure.status = static_cast<int32_t>(*status);
        // One function may have several failures; they are appended in the order written.
        config.failures[*id].push_back(failure);
    }
}

} // namespace

std::optional<uint32_t> interfaceIdByName(const std::string& rawName) {
    std::string name = rawName;
    // The prefix match is case-sensitive, and it is stripped before both the table lookup and the
    // hex form.
    if (name.rfind("NvAPI_", 0) == 0) {
        name = name.substr(6);
    }
    for (const auto& [entryName, id] : interfaceTable()) {
        if (name == entryName) {
            return id;
        }
    }
    // Numbers are accepted only in 0x form, so a decimal ID is reported as an unknown function.
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        const auto value = parseInteger(name);
        if (value && *value >= 0 && *value <= 0xFFFFFFFFll) {
            return static_cast<uint32_t>(*value);
        }
    }
    return std::nullopt;
}

std::string interfaceName(uint32_t id) {
    for (const auto& [name, entryId] : interfaceTable()) {
        if (entryId == id) {
            return name;
        }
    }
    // Sixteen bytes hold "0x", eight digits and the terminator; for example ID 0xABCD prints as
    // "0x0000ABCD".
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", id);
    return text;
}

const std::vector<uint32_t>& knownInterfaceIds() {
    static const std::vector<uint32_t> ids = [] {
        std::vector<uint32_t> all;
        for (const auto& entry : interfaceTable()) {
            all.push_back(entry.second);
        }
        return all;
    }();
    return ids;
}

Config Config::fromEnvironment() {
    Config config;
    // An empty NVSIM_DB counts as unset, so the bundled sample is used.
    if (auto path = environmentValue("NVSIM_DB"); path && !path->empty()) {
        config.databasePath = *path;
    }
    // Once NVSIM_GPUS is set, it replaces the default GPU. Items are kept as written, without
    // trimming.
    if (auto gpus = environmentValue("NVSIM_GPUS")) {
        config.gpuNames.clear();
        // "none" too, since a Windows shell can't set a variable to nothing.
        if (!gpus->empty() && *gpus != "none") {
            for (const auto& name : split(*gpus, ';')) {
                // The driver's name buffer holds 63 characters and a zero.
                config.gpuNames.push_back(name.substr(0, 63));
            }
        }
    }
    // A NVSIM_FAIL error does not stop NVSIM_MISSING from being read, and a NVSIM_MISSING error
    // then replaces that message.
    if (auto failures = environmentValue("NVSIM_FAIL")) {
        parseFailures(*failures, config);
    }
    if (auto missing = environmentValue("NVSIM_MISSING")) {
        for (const auto& rawName : split(*missing, ',')) {
            const auto name = trim(rawName);
            if (name.empty()) {
                continue;
            }
            const auto id = interfaceIdByName(name);
            if (!id) {
                config.error = "NVSIM_MISSING: unknown function '" + name + "'";
                // Parsing stops at the first unknown name; names before it stay in
                // missingInterfaces.
                break;
            }
            config.missingInterfaces.insert(*id);
        }
    }
    return config;
}

} // namespace nvsim
