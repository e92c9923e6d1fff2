/*
 * Holds the process-wide tables of Advapi32, Setupapi and Shell32 entry points and binds them on
 * demand. Each library is loaded by full path from the system directory, and its handle is
 * published through an atomic slot. Entries are then looked up in the loaded module and cached.
 * The shell library is bound in its own order, so that its single entry is stored before its
 * handle.
 */
#include "SystemLibraries.h"

#include "PlatformOwners.h"
#include "SystemDirectory.h"

namespace driverapi {

namespace {
// Constant-initialised: no code runs before the first call that needs them.
AdvapiLibrary advapi{{u"Advapi32.dll", {nullptr}},     {"RegOpenKeyExW", {nullptr}},
                     {"RegQueryValueExW", {nullptr}},  {"RegEnumValueW", {nullptr}},
                     {"RegCloseKey", {nullptr}},       {"OpenSCManagerW", {nullptr}},
                     {"OpenServiceW", {nullptr}},      {"QueryServiceConfigW", {nullptr}},
                     {"CloseServiceHandle", {nullptr}}};

SetupLibrary setup{{u"Setupapi.dll", {nullptr}},
                   {"SetupDiGetClassDevsW", {nullptr}},
                   {"SetupDiEnumDeviceInterfaces", {nullptr}},
                   {"SetupDiGetDeviceInterfaceDetailW", {nullptr}},
                   {"SetupDiGetDeviceRegistryPropertyW", {nullptr}},
                   {"SetupDiGetDevicePropertyW", {nullptr}},
                   {"SetupGetInfDriverStoreLocationW", {nullptr}},
                   {"SetupDiDestroyDeviceInfoList", {nullptr}}};

ShellLibrary shell{{u"Shell32.dll", {nullptr}}, {"SHGetFolderPathW", {nullptr}}};

// Loading by full path takes the copy in the system directory; the flags are passed as 0.
ModuleHandle loadSystemLibrary(const char16_t* fileName) {
    LocalString path = SystemDirectoryFilePath(fileName);
    if (!path)
        return nullptr;
    return currentPlatform().loadLibraryEx(path.get(), 0);
}
} // namespace

AdvapiLibrary& advapiLibrary() {
    return advapi;
}
SetupLibrary& setupLibrary() {
    return setup;
}
ShellLibrary& shellLibrary() {
    return shell;
}

bool bindLibrary(BoundLibrary& library) {
    if (library.module.load(std::memory_order_acquire))
        return true;
    // A failed load stores null, so the next call tries again.
    ModuleHandle module = loadSystemLibrary(library.fileName);
    // The result is stored even when null, which leaves the slot empty; two racing callers may
    // both load the library, and the later store wins.
    library.module.store(module, std::memory_order_release);
    return module != nullptr;
}

ProcAddress lookupEntry(BoundLibrary& library, const char* name) {
    ModuleHandle module = library.module.load(std::memory_order_acquire);
    // Without a cached handle, nothing is looked up and null is returned.
    return module ? currentPlatform().getProcAddress(module, name) : nullptr;
}

SHGetFolderPathWFn boundShGetFolderPath() {
    if (!shell.library.module.load(std::memory_order_acquire)) {
        ModuleHandle module = loadSystemLibrary(shell.library.fileName);
        if (module) {
            auto entry = reinterpret_cast<SHGetFolderPathWFn>(
                currentPlatform().getProcAddress(module, shell.shGetFolderPathW.name));
            // The entry is stored before the handle's release store, so any thread that acquires
            // the handle also sees the entry.
            shell.shGetFolderPathW.address.store(entry, std::memory_order_release);
        }
        shell.library.module.store(module, std::memory_order_release);
        if (!module)
            return nullptr;
    }
    return shell.shGetFolderPathW.get();
}

} // namespace driverapi
