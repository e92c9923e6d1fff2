/*
 * Supplies free functions with the client's system entry-point signatures, each forwarding to the
 * matching member of the currently installed FakePlatform, plus per-library export tables that map
 * Windows names to those functions. The fake loader hands these addresses out through
 * getProcAddress, so the client's lazy binding reaches the fake through ordinary function
 * pointers. Each forwarder looks up the active fake on every call, so a fresh fake installed for
 * each scope is used without rebuilding the tables.
 */
#include "FakeSystemExports.h"

#include "platform/SystemEntryPoints.h"

namespace fake {

using namespace driverapi;

namespace {
// Resolved on every call. FakePlatform::active aborts when no fake is installed, so a cached entry
// point called after its scope ends stops the test rather than reaching a destroyed fake.
FakePlatform& fakePlatform() {
    return FakePlatform::active();
}

// The two unnamed pointer arguments are not passed on; the fake sees only the folder, flags and
// output buffer.
ComResult shGetFolderPathW(void*, int32_t folder, void*, uint32_t flags, char16_t* path) {
    return fakePlatform().shGetFolderPath(folder, flags, path);
}

RegStatus regOpenKeyExW(RegKeyHandle key, const char16_t* subKey, uint32_t options, uint32_t access,
                        RegKeyHandle* result) {
    return fakePlatform().regOpenKeyEx(key, subKey, options, access, result);
}

// The unnamed third parameter is not forwarded, so the fake never writes it.
RegStatus regQueryValueExW(RegKeyHandle key, const char16_t* valueName, uint32_t*, uint32_t* type,
                           uint8_t* data, uint32_t* dataBytes) {
    return fakePlatform().regQueryValueEx(key, valueName, type, data, dataBytes);
}

// The unnamed pointer before the type is not forwarded. Everything else, including the name-length
// and data-size in/out counts, goes straight through.
RegStatus regEnumValueW(RegKeyHandle key, uint32_t index, char16_t* valueName,
                        uint32_t* valueNameChars, uint32_t*, uint32_t* type, uint8_t* data,
                        uint32_t* dataBytes) {
    return fakePlatform().regEnumValue(key, index, valueName, valueNameChars, type, data,
                                       dataBytes);
}

RegStatus regCloseKey(RegKeyHandle key) {
    return fakePlatform().regCloseKey(key);
}

// Passes every argument on, although the member ignores the machine, database and access.
ServiceHandle openSCManagerW(const char16_t* machine, const char16_t* database, uint32_t access) {
    return fakePlatform().openSCManager(machine, database, access);
}

ServiceHandle openServiceW(ServiceHandle manager, const char16_t* name, uint32_t access) {
    return fakePlatform().openService(manager, name, access);
}

WinBool queryServiceConfigW(ServiceHandle service, QueryServiceConfigW* config, uint32_t bytes,
                            uint32_t* needed) {
    return fakePlatform().queryServiceConfig(service, config, bytes, needed);
}

WinBool closeServiceHandle(ServiceHandle handle) {
    return fakePlatform().closeServiceHandle(handle);
}

// The unnamed pointer before the flags is dropped; the fake receives the class, enumerator and
// flags, and records the flags.
DevInfoHandle setupDiGetClassDevsW(const Guid* classGuid, const char16_t* enumerator, void*,
                                   uint32_t flags) {
    return fakePlatform().setupDiGetClassDevs(classGuid, enumerator, flags);
}

WinBool setupDiEnumDeviceInterfaces(DevInfoHandle set, SpDevInfoData* device, const Guid* classGuid,
                                    uint32_t index, SpDeviceInterfaceData* data) {
    return fakePlatform().setupDiEnumDeviceInterfaces(set, device, classGuid, index, data);
}

WinBool setupDiGetDeviceInterfaceDetailW(DevInfoHandle set, SpDeviceInterfaceData* data,
                                         SpDeviceInterfaceDetailDataW* detail, uint32_t bytes,
                                         uint32_t* required, SpDevInfoData* device) {
    return fakePlatform().setupDiGetDeviceInterfaceDetail(set, data, detail, bytes, required,
                                                          device);
}

WinBool setupDiGetDeviceRegistryPropertyW(DevInfoHandle set, SpDevInfoData* device,
                                          uint32_t property, uint32_t* regType, uint8_t* buffer,
                                          uint32_t bytes, uint32_t* required) {
    return fakePlatform().setupDiGetDeviceRegistryProperty(set, device, property, regType, buffer,
                                                           bytes, required);
}

WinBool setupDiGetDevicePropertyW(DevInfoHandle set, SpDevInfoData* device, const DevPropKey* key,
                                  uint32_t* propertyType, uint8_t* buffer, uint32_t bytes,
                                  uint32_t* required, uint32_t flags) {
    return fakePlatform().setupDiGetDeviceProperty(set, device, key, propertyType, buffer, bytes,
                                                   required, flags);
}

// Only the INF name, the output buffer, its size in characters and the required count reach the
// fake; the two middle arguments are dropped.
WinBool setupGetInfDriverStoreLocationW(const char16_t* infName, void*, const char16_t*,
                                        char16_t* buffer, uint32_t chars, uint32_t* required) {
    return fakePlatform().setupGetInfDriverStoreLocation(infName, buffer, chars, required);
}

WinBool setupDiDestroyDeviceInfoList(DevInfoHandle set) {
    return fakePlatform().setupDiDestroyDeviceInfoList(set);
}

// Typed on purpose: a signature that drifts from the client's fails to compile.
template <typename Fn> std::pair<std::string, ProcAddress> entry(const char* name, Fn function) {
    // Fn is named explicitly at each call site, so the function is checked against the client's
    // pointer type there before exportOf turns it into a ProcAddress.
    return {name, exportOf(function)};
}
} // namespace

// A function-local static built on first use and shared by every fake in the process; these are
// the three names systemLibraryExports recognises after case folding.
const std::vector<std::u16string>& systemLibraryNames() {
    static const std::vector<std::u16string> names{u"Shell32.dll", u"Advapi32.dll",
                                                   u"Setupapi.dll"};
    return names;
}

// Compares the folded file name, so "SHELL32.DLL" and "shell32.dll" get the same table.
Exports systemLibraryExports(const std::u16string& fileName) {
    std::u16string name = foldCase(fileName);
    if (name == u"shell32.dll")
        return {entry<SHGetFolderPathWFn>("SHGetFolderPathW", &shGetFolderPathW)};
    // The registry and service entry points share this one table, so making Advapi32.dll
    // unloadable takes away both groups.
    if (name == u"advapi32.dll")
        return {entry<RegOpenKeyExWFn>("RegOpenKeyExW", &regOpenKeyExW),
                entry<RegQueryValueExWFn>("RegQueryValueExW", &regQueryValueExW),
                entry<RegEnumValueWFn>("RegEnumValueW", &regEnumValueW),
                entry<RegCloseKeyFn>("RegCloseKey", &regCloseKey),
                entry<OpenSCManagerWFn>("OpenSCManagerW", &openSCManagerW),
                entry<OpenServiceWFn>("OpenServiceW", &openServiceW),
                entry<QueryServiceConfigWFn>("QueryServiceConfigW", &queryServiceConfigW),
                entry<CloseServiceHandleFn>("CloseServiceHandle", &closeServiceHandle)};
    // Every device-set and driver-store entry point the client binds comes from this library.
    if (name == u"setupapi.dll")
        return {entry<SetupDiGetClassDevsWFn>("SetupDiGetClassDevsW", &setupDiGetClassDevsW),
                entry<SetupDiEnumDeviceInterfacesFn>("SetupDiEnumDeviceInterfaces",
                                                     &setupDiEnumDeviceInterfaces),
                entry<SetupDiGetDeviceInterfaceDetailWFn>("SetupDiGetDeviceInterfaceDetailW",
                                                          &setupDiGetDeviceInterfaceDetailW),
                entry<SetupDiGetDeviceRegistryPropertyWFn>("SetupDiGetDeviceRegistryPropertyW",
                                                           &setupDiGetDeviceRegistryPropertyW),
                entry<SetupDiGetDevicePropertyWFn>("SetupDiGetDevicePropertyW",
                                                   &setupDiGetDevicePropertyW),
                entry<SetupGetInfDriverStoreLocationWFn>("SetupGetInfDriverStoreLocationW",
                                                         &setupGetInfDriverStoreLocationW),
                entry<SetupDiDestroyDeviceInfoListFn>("SetupDiDestroyDeviceInfoList",
                                                      &setupDiDestroyDeviceInfoList)};
    // Any other library name gets an empty table, so no export can be found in it.
    return {};
}

} // namespace fake
