// What the simulated driver is told by its environment: the database path,
// the GPUs it reports, and the failures it injects.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nvsim {

// Status to return from a function, on every call or only on its Nth call.
struct InjectedFailure {
    int32_t status = 0;
    uint32_t onlyCall = 0; // 1-based; 0 means every call
};

struct Config {
    std::optional<std::string> databasePath; // UTF-8; unset means the bundled sample
    std::vector<std::string> gpuNames{"NVIDIA Simulated GPU"};
    std::map<uint32_t, std::vector<InjectedFailure>> failures; // by interface ID
    std::set<uint32_t> missingInterfaces;
    std::string error; // a malformed variable; initialisation then fails

    // Reads NVSIM_DB, NVSIM_GPUS, NVSIM_FAIL and NVSIM_MISSING.
    static Config fromEnvironment();
};

// The interface ID of a function name as written in NVSIM_FAIL/NVSIM_MISSING
// ("DRS_GetProfileInfo", "NvAPI_DRS_GetProfileInfo" or "0x61CD6FD6").
std::optional<uint32_t> interfaceIdByName(const std::string& name);

// The name of an interface ID ("DRS_GetProfileInfo"), or its hex form.
std::string interfaceName(uint32_t id);

// All interface IDs the simulator answers, in table order.
const std::vector<uint32_t>& knownInterfaceIds();

} // namespace nvsim
