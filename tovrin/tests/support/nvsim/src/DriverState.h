// Process-wide state of the simulated driver, as a real driver keeps it:
// configuration, initialisation, per-function call counts and DRS sessions.
// One lock guards all of it; every driver function holds it for its call.
#pragma once

#include "Config.h"
#include "Database.h"

#include <NvApiTypes.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace nvsim {

struct Session {
    Database db;
    bool loaded = false;
    bool readOnly = false; // the bundled sample is never written
    std::string path;      // file it was loaded from (UTF-8)
};

struct DriverState {
    std::mutex mutex;
    bool configured = false;
    Config config;
    bool initialized = false;
    std::map<uint32_t, uint32_t> callCounts;
    std::map<uint32_t, Session> sessions;
    uint32_t nextSessionId = 1;
    uint64_t hookCalls = 0;

    // Reads the environment on first use (lock held by the caller).
    const Config& ensureConfigured();
};

DriverState& driverState();

// Entry bookkeeping shared by every function: takes the lock, counts the
// call, applies an injected failure, and checks initialisation.
class CallScope {
public:
    CallScope(uint32_t interfaceId, bool needsInitialize = true);
    NvAPI_Status status() const { return status_; }
    DriverState& state() { return state_; }

private:
    DriverState& state_;
    std::unique_lock<std::mutex> lock_;
    NvAPI_Status status_ = NVAPI_OK;
};

// Handles are tagged values checked on every use; a stale or made-up handle
// gives NVAPI_INVALID_HANDLE.
NvDRSSessionHandle makeSessionHandle(uint32_t sessionId);
NvDRSProfileHandle makeProfileHandle(uint32_t sessionId, size_t profileIndex);
NvPhysicalGpuHandle makeGpuHandle(size_t gpuIndex);

Session* findSession(DriverState& state, NvDRSSessionHandle handle, uint32_t* sessionId = nullptr);
std::optional<size_t> profileIndex(DriverState& state, NvDRSSessionHandle session,
                                   NvDRSProfileHandle profile);
std::optional<size_t> gpuIndex(const DriverState& state, NvPhysicalGpuHandle gpu);

// One diagnostic line on standard error, for problems a status alone can't explain.
void diagnose(const std::string& message);

} // namespace nvsim
