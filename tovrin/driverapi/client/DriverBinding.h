// Process-wide binding to the driver library: the gate every entry point
// runs first, the per-function address cache and the calls-in-flight count.
#pragma once

#include "NvApiDriverAbi.h"
#include "NvApiTypes.h"
#include "platform/PlatformTypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace driverapi {

// One slot per function the client can call; the tool's entry points use
// the first ones.
constexpr std::size_t kEntryPointCacheSlots = 311;

enum class EntrySlot : std::size_t {
    GetErrorMessage,
    GetInterfaceVersionString,
    EnumPhysicalGPUs,
    GPU_GetFullName,
    DRS_CreateSession,
    DRS_DestroySession,
    DRS_LoadSettings,
    DRS_SaveSettings,
    DRS_CreateProfile,
    DRS_SetCurrentGlobalProfile,
    DRS_GetCurrentGlobalProfile,
    DRS_GetProfileInfo,
    DRS_FindProfileByName,
    DRS_EnumProfiles,
    DRS_CreateApplication,
    DRS_EnumApplications,
    DRS_SetSetting,
    DRS_EnumSettings,
    Count
};
static_assert(static_cast<std::size_t>(EntrySlot::Count) <= kEntryPointCacheSlots,
              "every entry point has its own slot");

// Loads and binds the driver library unless it is bound; 0 or the failure.
NvAPI_Status ensureDriverLibrary();

// Address of the driver function for a slot, asking the driver on first use;
// null when the driver has none (asked again next time).
void* resolveEntryPoint(EntrySlot slot, NvU32 interfaceId);

NvApiPreCallHookFn boundPreCallHook();
NvApiPostCallHookFn boundPostCallHook();

// Counts an entry-point call for as long as it runs.
class CallInFlight {
public:
    CallInFlight();
    ~CallInFlight();
    CallInFlight(const CallInFlight&) = delete;
    CallInFlight& operator=(const CallInFlight&) = delete;
};

// The binding, kept for the life of the process (zero at start). Only the
// functions above use it; it is declared here so that the test build can
// add a seam that starts each case as a new process would.
struct DriverBindingState {
    // Published last: a caller that sees it bound sees the rest too.
    std::atomic<ModuleHandle> driverModule;
    std::atomic<NvApiQueryInterfaceFn> queryInterface;
    std::atomic<NvApiInitializeFn> driverInitialize;
    std::atomic<NvApiPreCallHookFn> preCallHook;
    std::atomic<NvApiPostCallHookFn> postCallHook;
    std::atomic<void*> entryPointCache[kEntryPointCacheSlots];
    std::atomic<int32_t> callsInFlight;
};
extern DriverBindingState driverBindingState;

} // namespace driverapi
