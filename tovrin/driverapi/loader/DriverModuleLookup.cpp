/*
 * Finds where a driver module given as a bare file name lives. FindModuleRegistration searches the
 * display adapter's registrations, running only the stages the name's extension allows: device
 * services of the kGuidDisplayDeviceArrival class, named values under the adapter's driver key,
 * and value names under the Khronos keys. LocateDriverModule turns a registered entry into a full
 * path and probes for the file itself only when the search ended with kErrorModNotFound. Each
 * public routine resets the last error and ends through finish, so callers see success with a
 * result, kErrorModNotFound when nothing turned up, or the error a step recorded.
 */
#include "DriverModuleLookup.h"

#include "DisplayAdapter.h"
#include "LastError.h"
#include "ModuleNames.h"
#include "OsBuild.h"
#include "RegistrationSources.h"
#include "SystemDirectory.h"
#include "WideString.h"

#include <vector>

namespace driverapi {

namespace {
const char16_t* const kUserModeValues[] = {u"UserModeDriverName", u"OpenGLDriverName",
                                           u"UserModeDListDriverName", nullptr};
const char16_t* const kSupportModuleValues[] = {u"DriverSupportModules", nullptr};
const char16_t* const kRegistrationKeys[] = {u"SOFTWARE\\Khronos\\Vulkan\\Drivers",
                                             u"SOFTWARE\\Khronos\\OpenCL\\Vendors", nullptr};
// Entries that start with these lie in the system directory.
const char16_t* const kSystemDirectoryPrefixes[] = {u"system32\\", u"\\SystemRoot\\system32\\"};

// Null, or a name containing any path separator, is refused as a bad argument.
bool isBareName(const char16_t* name) {
    return name && !HasPathSeparator(name);
}

enum class Stage { DeviceServices, UserModeValues, RegistrationKeys, SupportModules };

LocalString runStage(Stage stage, const char16_t* module, const char16_t* driverKey) {
    switch (stage) {
    case Stage::DeviceServices:
        return FindModuleInDeviceServices(module, &kGuidDisplayDeviceArrival);
    case Stage::UserModeValues:
        return FindModuleInKeyValues(module, hkeyLocalMachine(), driverKey, kUserModeValues);
    case Stage::RegistrationKeys:
        return FindModuleInValueNames(module, hkeyLocalMachine(), kRegistrationKeys);
    case Stage::SupportModules:
        return FindModuleInKeyValues(module, hkeyLocalMachine(), driverKey, kSupportModuleValues);
    }
    return LocalString();
}

// Kernel modules are never user-mode drivers nor Khronos registrations, and
// DLLs are never kernel services.
std::vector<Stage> stagesFor(const char16_t* module) {
    // For example "x.sys" runs DeviceServices then SupportModules, while a name with any other
    // extension runs all four stages in order.
    std::size_t length = WideLength(module);
    const char16_t* extension = module + ExtensionStart(module, length);
    if (EqualsIgnoreCase(extension, u".dll"))
        return {Stage::UserModeValues, Stage::RegistrationKeys, Stage::SupportModules};
    if (EqualsIgnoreCase(extension, u".sys"))
        return {Stage::DeviceServices, Stage::SupportModules};
    return {Stage::DeviceServices, Stage::UserModeValues, Stage::RegistrationKeys,
            Stage::SupportModules};
}

LocalString searchRegistrations(const char16_t* name) {
    // Without a driver key no stage runs, and the last error is whatever DriverKeyPath left.
    LocalString driverKey = DriverKeyPath(&kGuidDisplayDeviceArrival);
    if (!driverKey)
        return LocalString();
    LocalString module = WithDefaultExtension(name);
    if (!module)
        return LocalString();
    LocalString hit;
    for (Stage stage : stagesFor(module.get())) {
        // A recorded error ends the search, whatever stage left it.
        if (hit || lastError() != kErrorSuccess)
            break;
        hit = runStage(stage, module.get(), driverKey.get());
    }
    return hit;
}

// Places a registered entry: relative entries under the system directory,
// absolute ones as they are.
LocalString placeRegisteredEntry(LocalString entry) {
    LocalString systemDirectory = CopySystemDirectory();
    if (!systemDirectory)
        return LocalString();
    if (!HasPathSeparator(entry.get()))
        return JoinPath(systemDirectory.get(), entry.get());
    // Example: \SystemRoot\system32\drivers\x.sys loses its prefix, and drivers\x.sys is joined to
    // the system directory.
    for (const char16_t* prefix : kSystemDirectoryPrefixes)
        if (StartsWithIgnoreCase(entry.get(), prefix))
            return JoinPath(systemDirectory.get(), entry.get() + WideLength(prefix));
    if (IsAbsolutePath(entry.get()))
        return entry;
    // A relative entry that has a separator but neither prefix yields nothing.
    return LocalString();
}

// Looks for the file itself in the driver store folder (or, before build
// 14308, the system directory).
LocalString findModuleFile(const char16_t* name) {
    LocalString settled = WithDefaultExtension(name);
    if (!settled)
        return LocalString();
    LocalString base = IsOsBuildAtLeast(14308) ? DriverStoreDirectory(&kGuidDisplayDeviceArrival)
                                               : CopySystemDirectory();
    if (!base)
        return LocalString();
    LocalString candidate = JoinPath(base.get(), settled.get());
    if (!candidate)
        return LocalString();
    uint32_t attributes = currentPlatform().getFileAttributes(candidate.get());
    // A directory or a device at that path counts as no file.
    if (attributes == kInvalidFileAttributes ||
        (attributes & (kFileAttributeDirectory | kFileAttributeDevice)) != 0) {
        // A missing file just means "not there"; other failures stand.
        if (lastError() == kErrorFileNotFound)
            setLastError(kErrorSuccess);
        return LocalString();
    }
    return candidate;
}

LocalString finish(LocalString result) {
    // An error already recorded is kept; kErrorModNotFound is set only when nothing else was
    // recorded.
    if (result)
        setLastError(kErrorSuccess);
    else if (lastError() == kErrorSuccess)
        setLastError(kErrorModNotFound);
    return result;
}
} // namespace

LocalString FindModuleRegistration(const char16_t* name) {
    setLastError(kErrorSuccess);
    if (!isBareName(name)) {
        setLastError(kErrorBadArguments);
        return LocalString();
    }
    return finish(searchRegistrations(name));
}

LocalString LocateDriverModule(const char16_t* name) {
    setLastError(kErrorSuccess);
    if (!isBareName(name)) {
        setLastError(kErrorBadArguments);
        return LocalString();
    }
    LocalString result;
    // Only kErrorModNotFound from the registration search leads to the file probe; any other
    // recorded error stops the lookup here.
    if (LocalString entry = FindModuleRegistration(name))
        result = placeRegisteredEntry(std::move(entry));
    else if (lastError() == kErrorModNotFound)
        result = findModuleFile(name);
    // An entry that placeRegisteredEntry cannot place, and that records no error of its own, ends
    // as kErrorModNotFound.
    return finish(std::move(result));
}

} // namespace driverapi
