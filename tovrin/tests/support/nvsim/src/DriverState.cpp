/*
 * Holds the one simulated-driver state and the tagged-handle scheme that lets each call check what
 * a client passes back. A driver function builds a CallScope, which takes the shared mutex for the
 * whole call, reads the configuration once, counts the call, and then either sets an injected
 * failure status or checks initialisation. Session, profile and GPU handles are plain 64-bit
 * values: a fixed tag in the high bits plus an id or a 1-based index. This lets findSession,
 * profileIndex and gpuIndex reject foreign or stale values by checking the tag and the bounds
 * against the current state.
 */
#include "DriverState.h"

#include <cstdio>

namespace nvsim {

namespace {
// The tags leave the low 32 bits clear; kTagMask selects the top byte, which is all that
// kProfileTag sets.
constexpr uint64_t kSessionTag = 0x5E55000000000000ull;
constexpr uint64_t kProfileTag = 0x9F00000000000000ull;
constexpr uint64_t kGpuTag = 0x69B0000000000000ull;
constexpr uint64_t kTagMask = 0xFF00000000000000ull;
} // namespace

// The configuration is read at most once per process, and a configuration error is reported once
// here; sim_Initialize then refuses with NVAPI_ERROR.
const Config& DriverState::ensureConfigured() {
    if (!configured) {
        config = Config::fromEnvironment();
        configured = true;
        if (!config.error.empty()) {
            diagnose(config.error);
        }
    }
    return config;
}

// A function-local static is constructed on first use, and C++ runs that initialisation once even
// if several threads make the first call together.
DriverState& driverState() {
    static DriverState state;
    return state;
}

// The lock is a member, so it stays held until the scope object is destroyed at the end of the
// driver function.
CallScope::CallScope(uint32_t interfaceId, bool needsInitialize)
    : state_(driverState()), lock_(state_.mutex) {
    const auto& config = state_.ensureConfigured();
    // The count rises before failures are matched, so it is 1-based and includes calls that fail.
    // A failure with onlyCall 2 lets call 1 through and fails call 2, while onlyCall 0 fails every
    // call. The first matching entry wins, and an injected failure takes precedence over the
    // initialisation check.
    const uint32_t call = ++state_.callCounts[interfaceId];
    const auto failures = config.failures.find(interfaceId);
    if (failures != config.failures.end()) {
        for (const auto& failure : failures->second) {
            if (failure.onlyCall == 0 || failure.onlyCall == call) {
                status_ = failure.status;
                return;
            }
        }
    }
    if (needsInitialize && !state_.initialized) {
        status_ = NVAPI_API_NOT_INITIALIZED;
    }
}

NvDRSSessionHandle makeSessionHandle(uint32_t sessionId) {
    // The session id sits in the low 32 bits under the tag; findSession compares the high 32 bits
    // with the tag's.
    return reinterpret_cast<NvDRSSessionHandle>(kSessionTag | sessionId);
}

// The tag fills the top byte, the session id starts at bit 32, and the profile index plus one
// fills the low 32 bits, so a zero low word never names a profile. For example, session 3 with
// index 0 gives kProfileTag | 3<<32 | 1.
NvDRSProfileHandle makeProfileHandle(uint32_t sessionId, size_t profileIndex) {
    return reinterpret_cast<NvDRSProfileHandle>(kProfileTag |
                                                (static_cast<uint64_t>(sessionId) << 32) |
                                                (static_cast<uint64_t>(profileIndex) + 1));
}

NvPhysicalGpuHandle makeGpuHandle(size_t gpuIndex) {
    return reinterpret_cast<NvPhysicalGpuHandle>(kGpuTag | (static_cast<uint64_t>(gpuIndex) + 1));
}

Session* findSession(DriverState& state, NvDRSSessionHandle handle, uint32_t* sessionId) {
    const auto value = reinterpret_cast<uint64_t>(handle);
    if ((value >> 32) != (kSessionTag >> 32)) {
        return nullptr;
    }
    const auto id = static_cast<uint32_t>(value);
    const auto it = state.sessions.find(id);
    if (it == state.sessions.end()) {
        return nullptr;
    }
    if (sessionId) {
        *sessionId = id;
    }
    return &it->second;
}

std::optional<size_t> profileIndex(DriverState& state, NvDRSSessionHandle session,
                                   NvDRSProfileHandle profile) {
    uint32_t sessionId = 0;
    Session* owner = findSession(state, session, &sessionId);
    // A profile handle is accepted only with the session it was made for: the low 24 bits of the
    // session id must match bits 32 to 55, and the low word must lie between 1 and the current
    // profile count.
    const auto value = reinterpret_cast<uint64_t>(profile);
    if (!owner || (value & kTagMask) != kProfileTag ||
        ((value >> 32) & 0x00FFFFFFu) != (sessionId & 0x00FFFFFFu)) {
        return std::nullopt;
    }
    const auto low = static_cast<uint32_t>(value);
    if (low == 0 || low > owner->db.profiles.size()) {
        return std::nullopt;
    }
    return low - 1;
}

std::optional<size_t> gpuIndex(const DriverState& state, NvPhysicalGpuHandle gpu) {
    const auto value = reinterpret_cast<uint64_t>(gpu);
    // Every bit outside the low byte must equal the GPU tag; the low byte holds the index plus one
    // and is checked against the configured GPU names.
    if ((value & ~0xFFull) != kGpuTag) {
        return std::nullopt;
    }
    const auto low = static_cast<size_t>(value & 0xFF);
    if (low == 0 || low > state.config.gpuNames.size()) {
        return std::nullopt;
    }
    return low - 1;
}

void diagnose(const std::string& message) {
    // Flushed at once, so the line is written before the call returns its status.
    std::fprintf(stderr, "nvsim: %s\n", message.c_str());
    std::fflush(stderr);
}

} // namespace nvsim
