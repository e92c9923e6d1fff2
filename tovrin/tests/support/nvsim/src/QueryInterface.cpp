/*
 * Exposes the simulator's entry points through nvapi_QueryInterface, which maps an interface id to
 * the matching sim_ function unless the configuration lists that id in missingInterfaces. The
 * remaining functions are test helpers: resetForTests puts the shared driver state back under its
 * mutex, callCount reads a per-id counter from it, and the two write functions serialize a
 * generated database to a file.
 */
#include <nvsim/Simulator.h>

#include "DatabaseJson.h"
#include "DriverFunctions.h"
#include "DriverState.h"
#include "FileStore.h"
#include "SampleDatabase.h"

#include <NvApiInterfaceIds.h>

namespace {

template <typename Function> void* address(Function* function) {
    return reinterpret_cast<void*>(function);
}

// A pure mapping that reads no shared state, so it runs without the lock; an id not listed here
// returns nullptr, just as a hidden one does.
void* lookup(uint32_t id) {
    using namespace nvsim;
    switch (id) {
    case nvapi_id::Initialize:
        return address(&sim_Initialize);
    case nvapi_id::PreCallHook:
        return address(&sim_PreCallHook);
    case nvapi_id::PostCallHook:
        return address(&sim_PostCallHook);
    case nvapi_id::GetErrorMessage:
        return address(&sim_GetErrorMessage);
    case nvapi_id::GetInterfaceVersionString:
        return address(&sim_GetInterfaceVersionString);
    case nvapi_id::EnumPhysicalGPUs:
        return address(&sim_EnumPhysicalGPUs);
    case nvapi_id::GPU_GetFullName:
        return address(&sim_GPU_GetFullName);
    case nvapi_id::DRS_CreateSession:
        return address(&sim_DRS_CreateSession);
    case nvapi_id::DRS_DestroySession:
        return address(&sim_DRS_DestroySession);
    case nvapi_id::DRS_LoadSettings:
        return address(&sim_DRS_LoadSettings);
    case nvapi_id::DRS_SaveSettings:
        return address(&sim_DRS_SaveSettings);
    case nvapi_id::DRS_CreateProfile:
        return address(&sim_DRS_CreateProfile);
    case nvapi_id::DRS_SetCurrentGlobalProfile:
        return address(&sim_DRS_SetCurrentGlobalProfile);
    case nvapi_id::DRS_GetCurrentGlobalProfile:
        return address(&sim_DRS_GetCurrentGlobalProfile);
    case nvapi_id::DRS_GetProfileInfo:
        return address(&sim_DRS_GetProfileInfo);
    case nvapi_id::DRS_FindProfileByName:
        return address(&sim_DRS_FindProfileByName);
    case nvapi_id::DRS_EnumProfiles:
        return address(&sim_DRS_EnumProfiles);
    case nvapi_id::DRS_CreateApplication:
        return address(&sim_DRS_CreateApplication);
    case nvapi_id::DRS_EnumApplications:
        return address(&sim_DRS_EnumApplications);
    case nvapi_id::DRS_SetSetting:
        return address(&sim_DRS_SetSetting);
    case nvapi_id::DRS_EnumSettings:
        return address(&sim_DRS_EnumSettings);
    default:
        return nullptr;
    }
}

bool writeDatabase(const std::string& path, const nvsim::Database& db, std::string& error) {
    // error receives result.error on success as well as on failure; the return value is the only
    // success signal.
    const auto result = nvsim::replaceFileAtomically(path, nvsim::serializeDatabase(db));
    error = result.error;
    return result.ok;
}

} // namespace

extern "C" NVSIM_EXPORT void* nvapi_QueryInterface(uint32_t interfaceId) {
    auto& state = nvsim::driverState();
    {
        // The lock covers only the configuration check and is released before lookup, which needs
        // no state.
        std::lock_guard<std::mutex> lock(state.mutex);
        // Ids in missingInterfaces return nullptr even when lookup knows them, so tests can see a
        // driver that lacks a function.
        if (state.ensureConfigured().missingInterfaces.count(interfaceId) != 0) {
            return nullptr;
        }
    }
    return lookup(interfaceId);
}

namespace nvsim {

void resetForTests() {
    auto& state = driverState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.configured = false;
    state.config = Config{};
    state.initialized = false;
    state.callCounts.clear();
    state.sessions.clear();
    // Sessions are dropped and numbering restarts, so the first session created after a reset gets
    // id 1 again.
    state.nextSessionId = 1;
    state.hookCalls = 0;
}

uint32_t callCount(uint32_t interfaceId) {
    auto& state = driverState();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = state.callCounts.find(interfaceId);
    // An id that was never counted reads as 0 without adding an entry to the map.
    return it == state.callCounts.end() ? 0 : it->second;
}

bool writeSampleDatabase(const std::string& utf8Path, std::string& error) {
    return writeDatabase(utf8Path, makeSampleDatabase(), error);
}

bool writeUniformDatabase(const std::string& utf8Path, size_t profiles, size_t apps,
                          size_t settings, std::string& error) {
    return writeDatabase(utf8Path, makeUniformDatabase(profiles, apps, settings), error);
}

} // namespace nvsim
