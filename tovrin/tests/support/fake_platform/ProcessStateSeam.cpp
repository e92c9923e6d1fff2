/*
 * Puts the driver API client's process-wide caches back to their empty state so the next test case
 * binds everything afresh. resetProcessState clears the driver binding first, then every stored
 * library and entry point of Advapi32, Setupapi and Shell32, then the cached OS build number and
 * the version verdict. Only stored pointers and numbers are set back. callsInFlight reads the
 * client's own counter so a test can check that no entry-point call is still running.
 */
#include "ProcessStateSeam.h"

#include "client/DriverBinding.h"
#include "loader/OsBuild.h"
#include "loader/SystemLibraries.h"
#include "loader/TrustedLoader.h"

namespace driverapi::seams {

namespace {

// A null module is what marks the library as unbound again; the module itself is not freed here.
void forget(BoundLibrary& library) {
    library.module.store(nullptr, std::memory_order_release);
}

// Chosen by overload resolution for entry members, so forgetAll can take a library and its entries
// in one list.
template <typename Fn> void forget(BoundEntry<Fn>& entry) {
    entry.address.store(nullptr, std::memory_order_release);
}

// The fold expression calls the matching forget overload on each argument in turn.
template <typename... Entries> void forgetAll(Entries&... entries) {
    (forget(entries), ...);
}

// Every field of the binding is cleared, so the next client call finds no driver and loads and
// binds it again.
void resetDriverBinding() {
    DriverBindingState& binding = driverBindingState;
    binding.driverModule.store(nullptr);
    binding.queryInterface.store(nullptr);
    binding.driverInitialize.store(nullptr);
    binding.preCallHook.store(nullptr);
    binding.postCallHook.store(nullptr);
    // Each cached entry-point address is dropped, so every driver function is looked up again on
    // its next use.
    for (auto& slot : binding.entryPointCache)
        slot.store(nullptr);
    binding.callsInFlight.store(0);
}

void resetSystemLibraries() {
    AdvapiLibrary& advapi = advapiLibrary();
    forgetAll(advapi.library, advapi.regOpenKeyExW, advapi.regQueryValueExW, advapi.regEnumValueW,
              advapi.regCloseKey, advapi.openSCManagerW, advapi.openServiceW,
              advapi.queryServiceConfigW, advapi.closeServiceHandle);
    SetupLibrary& setup = setupLibrary();
    forgetAll(setup.library, setup.setupDiGetClassDevsW, setup.setupDiEnumDeviceInterfaces,
              setup.setupDiGetDeviceInterfaceDetailW, setup.setupDiGetDeviceRegistryPropertyW,
              setup.setupDiGetDevicePropertyW, setup.setupGetInfDriverStoreLocationW,
              setup.setupDiDestroyDeviceInfoList);
    ShellLibrary& shell = shellLibrary();
    forgetAll(shell.library, shell.shGetFolderPathW);
}

} // namespace

// Setting the verdict to kNotComputed makes the version check run again on next use, as in a fresh
// process.
void resetProcessState() {
    resetDriverBinding();
    resetSystemLibraries();
    cachedOsBuild.store(0, std::memory_order_release);
    versionVerdict.store(kNotComputed, std::memory_order_release);
}

int32_t callsInFlight() {
    return driverBindingState.callsInFlight.load();
}

} // namespace driverapi::seams
