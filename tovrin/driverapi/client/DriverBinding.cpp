#include "DriverBinding.h"

#include "NvApiInterfaceIds.h"
#include "loader/PlatformOwners.h"
#include "loader/TrustedLoader.h"

#include <atomic>

namespace driverapi {

// Zero at start (static storage).
DriverBindingState driverBindingState;

namespace {
DriverBindingState& state = driverBindingState;

void clearEntryPointCache() {
    for (auto& slot : state.entryPointCache)
        slot.store(nullptr, std::memory_order_relaxed);
}

template <typename Fn> Fn askDriver(NvApiQueryInterfaceFn query, NvU32 id) {
    return reinterpret_cast<Fn>(query(id));
}

// What a bind finds, published only when the bind succeeds: a failed bind
// (which frees the module) then leaves nothing pointing into the library,
// even while another caller's bind of the same library is in use.
struct DriverFunctions {
    NvApiQueryInterfaceFn query = nullptr;
    NvApiInitializeFn initialize = nullptr;
    NvApiPreCallHookFn preCall = nullptr;
    NvApiPostCallHookFn postCall = nullptr;
};

NvAPI_Status bindDriverLibrary(ModuleHandle module, DriverFunctions& found) {
    found.query = reinterpret_cast<NvApiQueryInterfaceFn>(
        currentPlatform().getProcAddress(module, kNvApiQueryInterfaceExport));
    if (!found.query)
        return NVAPI_ERROR;
    found.initialize = askDriver<NvApiInitializeFn>(found.query, nvapi_id::Initialize);
    if (!found.initialize)
        return NVAPI_ERROR;
    NvAPI_Status status = found.initialize();
    if (status != NVAPI_OK)
        return status;
    // Each hook the driver offers is kept and called on its own.
    found.preCall = askDriver<NvApiPreCallHookFn>(found.query, nvapi_id::PreCallHook);
    found.postCall = askDriver<NvApiPostCallHookFn>(found.query, nvapi_id::PostCallHook);
    return NVAPI_OK;
}

void publish(const DriverFunctions& found) {
    state.queryInterface.store(found.query);
    state.driverInitialize.store(found.initialize);
    state.preCallHook.store(found.preCall);
    state.postCallHook.store(found.postCall);
    clearEntryPointCache();
}
} // namespace

NvAPI_Status ensureDriverLibrary() {
    if (state.driverModule.load(std::memory_order_acquire))
        return NVAPI_OK;
    ModuleOwner module(LoadDriverLibrary(u"nvapi64.dll", 0));
    if (!module)
        return NVAPI_LIBRARY_NOT_FOUND;
    DriverFunctions found;
    NvAPI_Status status = bindDriverLibrary(module.get(), found);
    if (status != NVAPI_OK)
        return status; // the owner frees the module
    publish(found);
    // Loaded for the rest of the process: nothing unloads it.
    state.driverModule.store(module.release(), std::memory_order_release);
    return NVAPI_OK;
}

void* resolveEntryPoint(EntrySlot slot, NvU32 interfaceId) {
    auto& cached = state.entryPointCache[static_cast<std::size_t>(slot)];
    void* address = cached.load(std::memory_order_acquire);
    if (address)
        return address;
    NvApiQueryInterfaceFn query = state.queryInterface.load();
    if (!query)
        return nullptr;
    address = query(interfaceId);
    cached.store(address, std::memory_order_release);
    return address;
}

NvApiPreCallHookFn boundPreCallHook() {
    return state.preCallHook.load();
}
NvApiPostCallHookFn boundPostCallHook() {
    return state.postCallHook.load();
}

CallInFlight::CallInFlight() {
    state.callsInFlight.fetch_add(1);
}
CallInFlight::~CallInFlight() {
    state.callsInFlight.fetch_sub(1);
}

} // namespace driverapi
