#include "DriverBinding.h"

#include "NvApiInterfaceIds.h"
#include "loader/PlatformOwners.h"
#include "loader/TrustedLoader.h"

#include <atomic>

namespace driverapi {

namespace {
// Zero at start (static storage); the module handle is published last, so a
// caller that sees it bound sees the rest of the binding too.
std::atomic<ModuleHandle> driverModule;
std::atomic<NvApiQueryInterfaceFn> queryInterface;
std::atomic<NvApiInitializeFn> driverInitialize;
std::atomic<NvApiPreCallHookFn> preCallHook;
std::atomic<NvApiPostCallHookFn> postCallHook;
std::atomic<void*> entryPointCache[kEntryPointCacheSlots];
std::atomic<int32_t> inFlight;

void clearEntryPointCache() {
    for (auto& slot : entryPointCache)
        slot.store(nullptr, std::memory_order_relaxed);
}

void forgetDriverFunctions() {
    queryInterface.store(nullptr);
    driverInitialize.store(nullptr);
    preCallHook.store(nullptr);
    postCallHook.store(nullptr);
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
    queryInterface.store(found.query);
    driverInitialize.store(found.initialize);
    preCallHook.store(found.preCall);
    postCallHook.store(found.postCall);
    clearEntryPointCache();
}
} // namespace

NvAPI_Status ensureDriverLibrary() {
    if (driverModule.load(std::memory_order_acquire))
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
    driverModule.store(module.release(), std::memory_order_release);
    return NVAPI_OK;
}

void* resolveEntryPoint(EntrySlot slot, NvU32 interfaceId) {
    auto& cached = entryPointCache[static_cast<std::size_t>(slot)];
    void* address = cached.load(std::memory_order_acquire);
    if (address)
        return address;
    NvApiQueryInterfaceFn query = queryInterface.load();
    if (!query)
        return nullptr;
    address = query(interfaceId);
    cached.store(address, std::memory_order_release);
    return address;
}

NvApiPreCallHookFn boundPreCallHook() {
    return preCallHook.load();
}
NvApiPostCallHookFn boundPostCallHook() {
    return postCallHook.load();
}

int32_t callsInFlight() {
    return inFlight.load();
}

CallInFlight::CallInFlight() {
    inFlight.fetch_add(1);
}
CallInFlight::~CallInFlight() {
    inFlight.fetch_sub(1);
}

void resetDriverBinding() {
    driverModule.store(nullptr);
    forgetDriverFunctions();
    clearEntryPointCache();
    inFlight.store(0);
}

} // namespace driverapi
