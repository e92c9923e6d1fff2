// Process-wide caches of the system libraries that are bound by name at run
// time, each loaded by full path from the system directory on first use.
// A null handle or entry means "not bound yet": a failed load or lookup is
// simply tried again next time. Every slot is an atomic, so a caller sees
// either nothing or a complete value; a race costs a repeated load at most.
#pragma once

#include "platform/SystemEntryPoints.h"

#include <atomic>

namespace driverapi {

struct BoundLibrary {
    const char16_t* fileName;
    std::atomic<ModuleHandle> module;
};

template <typename Fn> struct BoundEntry {
    const char* name;
    std::atomic<Fn> address;
    Fn get() const noexcept { return address.load(std::memory_order_acquire); }
};

struct AdvapiLibrary {
    BoundLibrary library;
    BoundEntry<RegOpenKeyExWFn> regOpenKeyExW;
    BoundEntry<RegQueryValueExWFn> regQueryValueExW;
    BoundEntry<RegEnumValueWFn> regEnumValueW;
    BoundEntry<RegCloseKeyFn> regCloseKey;
    BoundEntry<OpenSCManagerWFn> openSCManagerW;
    BoundEntry<OpenServiceWFn> openServiceW;
    BoundEntry<QueryServiceConfigWFn> queryServiceConfigW;
    BoundEntry<CloseServiceHandleFn> closeServiceHandle;
};

struct SetupLibrary {
    BoundLibrary library;
    BoundEntry<SetupDiGetClassDevsWFn> setupDiGetClassDevsW;
    BoundEntry<SetupDiEnumDeviceInterfacesFn> setupDiEnumDeviceInterfaces;
    BoundEntry<SetupDiGetDeviceInterfaceDetailWFn> setupDiGetDeviceInterfaceDetailW;
    BoundEntry<SetupDiGetDeviceRegistryPropertyWFn> setupDiGetDeviceRegistryPropertyW;
    BoundEntry<SetupDiGetDevicePropertyWFn> setupDiGetDevicePropertyW;
    BoundEntry<SetupGetInfDriverStoreLocationWFn> setupGetInfDriverStoreLocationW;
    BoundEntry<SetupDiDestroyDeviceInfoListFn> setupDiDestroyDeviceInfoList;
};

// The shell library publishes its handle only after its one entry point was
// looked up, so a caller that sees the handle sees the entry's final value.
struct ShellLibrary {
    BoundLibrary library;
    BoundEntry<SHGetFolderPathWFn> shGetFolderPathW;
};

AdvapiLibrary& advapiLibrary();
SetupLibrary& setupLibrary();
ShellLibrary& shellLibrary();

// Loads the library if its handle is not cached yet; false when it cannot be.
bool bindLibrary(BoundLibrary& library);

// Looks an entry point up by name in an already loaded library.
ProcAddress lookupEntry(BoundLibrary& library, const char* name);

// Resolves one entry point unless it is cached; false when it is missing.
template <typename Fn> bool bindEntryOf(BoundLibrary& library, BoundEntry<Fn>& entry) {
    if (entry.get())
        return true;
    Fn address = reinterpret_cast<Fn>(lookupEntry(library, entry.name));
    if (!address)
        return false;
    entry.address.store(address, std::memory_order_release);
    return true;
}

// Binds the library, then each entry in the order given; stops at the first
// failure.
template <typename... Entries> bool bindEntries(BoundLibrary& library, Entries&... entries) {
    return bindLibrary(library) && (bindEntryOf(library, entries) && ...);
}

// Binds Shell32 and SHGetFolderPathW; the entry is looked up only right after
// the library was loaded.
SHGetFolderPathWFn boundShGetFolderPath();

} // namespace driverapi
