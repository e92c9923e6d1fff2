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

NvAPI_Status bindDriverLibrary(ModuleHandle module) {
    auto query = reinterpret_cast<NvApiQueryInterfaceFn>(
        currentPlatform().getProcAddress(module, kNvApiQueryInterfaceExport));
    if (!query)
        return NVAPI_ERROR;
    queryInterface.store(query);
    auto initialize = askDriver<NvApiInitializeFn>(query, nvapi_id::Initialize);
    if (!initialize)
        return NVAPI_ERROR;
    driverInitialize.store(initialize);
    NvAPI_Status status = initialize();
    if (status != NVAPI_OK)
        return status;
    // Each hook the driver offers is kept and called on its own.
    preCallHook.store(askDriver<NvApiPreCallHookFn>(query, nvapi_id::PreCallHook));
    postCallHook.store(askDriver<NvApiPostCallHookFn>(query, nvapi_id::PostCallHook));
    clearEntryPointCache();
    return NVAPI_OK;
}
} // namespace

NvAPI_Status ensureDriverLibrary() {
    if (driverModule.load(std::memory_order_acquire))
        return NVAPI_OK;
    ModuleOwner module(LoadDriverLibrary(u"nvapi64.dll", 0));
    if (!module)
        return NVAPI_LIBRARY_NOT_FOUND;
    NvAPI_Status status = bindDriverLibrary(module.get());
    if (status != NVAPI_OK) {
        // Nothing may point into the library once it is freed.
        forgetDriverFunctions();
        return status;
    }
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
