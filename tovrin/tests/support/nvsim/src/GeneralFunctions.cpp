// Initialisation, hooks, error texts, version and GPUs.
#include "DriverFunctions.h"

#include "DriverState.h"
#include "ErrorMessages.h"
#include "RecordText.h"

#include <NvApiInterfaceIds.h>

namespace nvsim {

// Passes needsInitialize false because this is the call that sets the flag. An injected failure
// still wins, and a configuration error makes every attempt return NVAPI_ERROR.
NvAPI_Status sim_Initialize() {
    CallScope call(nvapi_id::Initialize, false);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    if (!call.state().config.error.empty()) {
        return NVAPI_ERROR;
    }
    call.state().initialized = true;
    return NVAPI_OK;
}

// The hooks only count, so a test can see they were called in pairs.
void sim_PreCallHook(NvU32, uint64_t* token) {
    // The hooks bypass CallScope, so they are not counted in callCounts and cannot be made to
    // fail. The token is the running total after this increment: the first pre-call gives 1, and
    // its post-call raises the total to 2.
    auto& state = driverState();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.hookCalls;
    if (token) {
        *token = state.hookCalls;
    }
}

void sim_PostCallHook(NvU32, uint64_t, NvAPI_Status) {
    auto& state = driverState();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.hookCalls;
}

NvAPI_Status sim_GetErrorMessage(NvAPI_Status status, NvAPI_ShortString text) {
    // Works before Initialize, so a client can get text for an NVAPI_API_NOT_INITIALIZED result.
    CallScope call(nvapi_id::GetErrorMessage, false);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    if (!text) {
        return NVAPI_INVALID_ARGUMENT;
    }
    writeShortString(text, errorMessage(status));
    return NVAPI_OK;
}

NvAPI_Status sim_GetInterfaceVersionString(NvAPI_ShortString text) {
    CallScope call(nvapi_id::GetInterfaceVersionString);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    if (!text) {
        return NVAPI_INVALID_ARGUMENT;
    }
    writeShortString(text, "NVAPI Simulated Driver R555.01");
    return NVAPI_OK;
}

NvAPI_Status sim_EnumPhysicalGPUs(NvPhysicalGpuHandle handles[NVAPI_MAX_PHYSICAL_GPUS],
                                  NvU32* count) {
    CallScope call(nvapi_id::EnumPhysicalGPUs);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    if (!handles || !count) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto& names = call.state().config.gpuNames;
    // Configured names beyond NVAPI_MAX_PHYSICAL_GPUS are not reported, so the caller's fixed
    // array is never overrun; handle i names configured GPU i.
    const size_t reported = std::min<size_t>(names.size(), NVAPI_MAX_PHYSICAL_GPUS);
    for (size_t i = 0; i < reported; ++i) {
        handles[i] = makeGpuHandle(i);
    }
    *count = static_cast<NvU32>(reported);
    return NVAPI_OK;
}

NvAPI_Status sim_GPU_GetFullName(NvPhysicalGpuHandle gpu, NvAPI_ShortString name) {
    CallScope call(nvapi_id::GPU_GetFullName);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    // The buffer is checked before the handle, so a null buffer gives NVAPI_INVALID_ARGUMENT even
    // when the handle is bad.
    if (!name) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto index = gpuIndex(call.state(), gpu);
    if (!index) {
        return NVAPI_INVALID_HANDLE;
    }
    writeShortString(name, call.state().config.gpuNames[*index]);
    return NVAPI_OK;
}

} // namespace nvsim
