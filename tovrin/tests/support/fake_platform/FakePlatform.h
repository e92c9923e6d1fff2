// An in-memory Windows for the driver API client's tests: system directory,
// loader with registered modules, registry, services, display-device
// interfaces, driver store, files, shell folders and a version answer. The
// shell, registry, service and setup entry points are handed out by the fake
// loader + getProcAddress like the real ones, so the client's lazy binding
// runs unchanged.
//
// Installing it: either keep a FakePlatform and a fake::PlatformScope
// (PlatformScope.h) alive, or use FakePlatformScope (FakePlatformScope.h), which also resets
// the client's process-wide caches on entry and exit:
//
//     fake::FakePlatformScope fake;
//     fake->addSystemModule(u"nvapi64.dll", {{"nvapi_QueryInterface",
//                                             fake::exportOf(&mySimQueryInterface)}});
//     NvAPI_Initialize();   // loads C:\Windows\System32\nvapi64.dll from the fake
//
// Last-error value: kept per thread (a fresh FakePlatform clears the calling
// thread's value). A failing call sets its Windows code, as the real call
// would (registry calls return it instead and never touch it). On success:
// the setup (SetupDi*, SetupGetInf*) and service (OpenSCManagerW,
// OpenServiceW, QueryServiceConfigW, CloseServiceHandle) entry points set it
// to 0, as the platform's setup library does; the kernel calls (loader,
// GetProcAddress, GetSystemDirectoryW, GetFullPathNameW, GetFileAttributesW,
// LocalAlloc/LocalFree, the version check) and SHGetFolderPathW leave it
// unchanged.
//
// Defaults: system directory C:\Windows\System32 with Shell32.dll,
// Advapi32.dll and Setupapi.dll in it; shell folders 0x24 C:\Windows,
// 0x26 C:\Program Files, 0x2A C:\Program Files (x86); version 10.0; current
// directory C:\Users\user; empty registry (no build number), no services,
// no devices, no files.
#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fake {

using driverapi::ModuleHandle;
using driverapi::ProcAddress;

// A function of any signature as a loader export.
template <typename Fn> ProcAddress exportOf(Fn* function) {
    return reinterpret_cast<ProcAddress>(function);
}

using Exports = std::vector<std::pair<std::string, ProcAddress>>;

struct LoadRequest {
    std::u16string path;
    uint32_t flags;
};

// A registry property or value as the platform stores it: type and raw bytes.
struct RawValue {
    uint32_t type;
    std::vector<uint8_t> bytes;
};

RawValue stringValue(const std::u16string& text);                    // REG_SZ with terminator
RawValue multiStringValue(const std::vector<std::u16string>& items); // REG_MULTI_SZ
RawValue dwordValue(uint32_t value);                                 // REG_DWORD
RawValue binaryValue(const std::vector<uint8_t>& bytes);             // REG_BINARY
RawValue rawValue(uint32_t type, const std::vector<uint8_t>& bytes);
// String bytes without any terminator (as a careless writer stores them).
RawValue unterminatedString(uint32_t type, const std::u16string& text);

// One present display-device interface. Properties left empty are absent.
struct DisplayInterface {
    std::u16string path;
    std::optional<RawValue> service;       // SPDRP_SERVICE
    std::optional<RawValue> upperFilters;  // SPDRP_UPPERFILTERS
    std::optional<RawValue> lowerFilters;  // SPDRP_LOWERFILTERS
    std::optional<RawValue> driverKey;     // SPDRP_DRIVER, e.g. "{4d36e968-...}\\0000"
    std::optional<std::u16string> infPath; // DEVPKEY_Device_DriverInfPath, e.g. "oem12.inf"
    driverapi::Guid interfaceClass = driverapi::kGuidDisplayDeviceArrival;
};

struct VersionQuery {
    driverapi::OsVersionInfoExW info;
    uint32_t typeMask;
    uint64_t conditionMask;
};

constexpr int kAlways = -1;

class FakePlatform : public driverapi::Platform {
public:
    FakePlatform();
    ~FakePlatform() override;
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // The fake currently installed (aborts when the installed platform is
    // not a fake: a fake entry point was called without one).
    static FakePlatform& active();

    // --- configuration -------------------------------------------------------
    void setSystemDirectory(const std::u16string& directory);
    const std::u16string& systemDirectory() const { return systemDirectory_; }
    void setCurrentDirectory(const std::u16string& directory);

    // Registers a loadable module under a full path (compared ignoring ASCII
    // case); returns the handle the loader will hand out.
    ModuleHandle addModule(const std::u16string& fullPath, const Exports& exports);
    // The same under the system directory.
    ModuleHandle addSystemModule(const std::u16string& fileName, const Exports& exports);
    // A system library that cannot be loaded ("Shell32.dll", ...).
    void removeSystemLibrary(const std::u16string& fileName);
    // A system library entry point that getProcAddress does not find.
    void hideSystemExport(const std::string& name);

    // Registry (HKEY_LOCAL_MACHINE only; paths compared ignoring ASCII case).
    void addRegistryKey(const std::u16string& keyPath);
    void setRegistryValue(const std::u16string& keyPath, const std::u16string& valueName,
                          const RawValue& value);
    // "CurrentBuildNumber" under the CurrentVersion key, as REG_SZ.
    void setBuildNumber(const std::u16string& build);

    void addService(const std::u16string& name, uint32_t serviceType,
                    const std::u16string& binaryPath);
    void addDisplayInterface(const DisplayInterface& device);
    // Full path of an INF inside the driver store, by its file name.
    void setDriverStoreLocation(const std::u16string& infName, const std::u16string& fullPath);

    void addFile(const std::u16string& path,
                 uint32_t attributes = driverapi::kFileAttributeArchive);
    void addDirectory(const std::u16string& path);

    void setShellFolder(int32_t folder, const std::u16string& path);
    void removeShellFolder(int32_t folder);

    // The running version that the version check compares against.
    void setOsVersion(uint32_t major, uint32_t minor, uint32_t servicePackMajor = 0);

    // Makes a named operation fail with `code` (its last-error value or its
    // returned code), `times` times (kAlways: every time), after letting
    // `skip` calls through. Names are the Windows ones: "LoadLibraryExW",
    // "GetProcAddress", "GetSystemDirectoryW", "GetFullPathNameW",
    // "VerifyVersionInfoW", "GetFileAttributesW", "LocalAlloc",
    // "SHGetFolderPathW", "RegOpenKeyExW", "RegQueryValueExW",
    // "RegEnumValueW", "OpenSCManagerW", "OpenServiceW",
    // "QueryServiceConfigW", "SetupDiGetClassDevsW",
    // "SetupDiEnumDeviceInterfaces", "SetupDiGetDeviceInterfaceDetailW",
    // "SetupDiGetDeviceRegistryPropertyW", "SetupDiGetDevicePropertyW",
    // "SetupGetInfDriverStoreLocationW".
    void failCall(const std::string& operation, uint32_t code, int times = kAlways, int skip = 0);

    // --- observation ---------------------------------------------------------
    const std::vector<LoadRequest>& loadRequests() const { return loadRequests_; }
    // Loads of non-system modules only.
    std::vector<LoadRequest> moduleLoadRequests() const;
    int loadCount(const std::u16string& fullPath) const; // current reference count
    int callCount(const std::string& operation) const;
    std::size_t liveAllocations() const;
    int nonZeroFilledAllocations() const { return nonZeroFilledAllocations_; }
    int badFrees() const { return badFrees_; }
    // Registry keys, service handles and device information sets still open.
    std::size_t openHandles() const;
    const std::vector<VersionQuery>& versionQueries() const { return versionQueries_; }
    const std::vector<uint32_t>& classDevsFlags() const { return classDevsFlags_; }
    const std::vector<uint32_t>& registryOpenAccess() const { return registryOpenAccess_; }
    const std::vector<std::u16string>& openedServices() const { return openedServices_; }
    const std::vector<std::u16string>& probedFiles() const { return probedFiles_; }
    int criticalSectionsInitialized() const { return criticalSectionsInitialized_; }
    int criticalSectionEnters() const { return criticalSectionEnters_; }

    // --- driverapi::Platform ---------------------------------------------------
    ModuleHandle loadLibraryEx(const char16_t* path, uint32_t flags) override;
    ProcAddress getProcAddress(ModuleHandle module, const char* name) override;
    bool freeLibrary(ModuleHandle module) override;
    uint32_t getSystemDirectory(char16_t* buffer, uint32_t size) override;
    uint32_t getFullPathName(const char16_t* path, uint32_t size, char16_t* buffer) override;
    uint64_t verSetConditionMask(uint64_t mask, uint32_t typeBit, uint8_t condition) override;
    bool verifyVersionInfo(driverapi::OsVersionInfoExW* info, uint32_t typeMask,
                           uint64_t conditionMask) override;
    uint32_t getFileAttributes(const char16_t* path) override;
    void* localAlloc(uint32_t flags, std::size_t bytes) override;
    void* localFree(void* block) override;
    uint32_t getLastError() override;
    void setLastError(uint32_t code) override;
    void initializeCriticalSection(driverapi::CriticalSectionStorage* section) override;
    void enterCriticalSection(driverapi::CriticalSectionStorage* section) override;
    void leaveCriticalSection(driverapi::CriticalSectionStorage* section) override;
    void deleteCriticalSection(driverapi::CriticalSectionStorage* section) override;

    // --- the bound entry points (called through the fake exports) -----------
    int32_t shGetFolderPath(int32_t folder, uint32_t flags, char16_t* path);
    int32_t regOpenKeyEx(driverapi::RegKeyHandle key, const char16_t* subKey, uint32_t options,
                         uint32_t access, driverapi::RegKeyHandle* result);
    int32_t regQueryValueEx(driverapi::RegKeyHandle key, const char16_t* valueName, uint32_t* type,
                            uint8_t* data, uint32_t* dataBytes);
    int32_t regEnumValue(driverapi::RegKeyHandle key, uint32_t index, char16_t* valueName,
                         uint32_t* valueNameChars, uint32_t* type, uint8_t* data,
                         uint32_t* dataBytes);
    int32_t regCloseKey(driverapi::RegKeyHandle key);
    driverapi::ServiceHandle openSCManager(const char16_t* machine, const char16_t* database,
                                           uint32_t access);
    driverapi::ServiceHandle openService(driverapi::ServiceHandle manager, const char16_t* name,
                                         uint32_t access);
    int32_t queryServiceConfig(driverapi::ServiceHandle service,
                               driverapi::QueryServiceConfigW* config, uint32_t bytes,
                               uint32_t* needed);
    int32_t closeServiceHandle(driverapi::ServiceHandle handle);
    driverapi::DevInfoHandle setupDiGetClassDevs(const driverapi::Guid* classGuid,
                                                 const char16_t* enumerator, uint32_t flags);
    int32_t setupDiEnumDeviceInterfaces(driverapi::DevInfoHandle set,
                                        driverapi::SpDevInfoData* device,
                                        const driverapi::Guid* classGuid, uint32_t index,
                                        driverapi::SpDeviceInterfaceData* data);
    int32_t setupDiGetDeviceInterfaceDetail(driverapi::DevInfoHandle set,
                                            driverapi::SpDeviceInterfaceData* data,
                                            driverapi::SpDeviceInterfaceDetailDataW* detail,
                                            uint32_t detailBytes, uint32_t* required,
                                            driverapi::SpDevInfoData* device);
    int32_t setupDiGetDeviceRegistryProperty(driverapi::DevInfoHandle set,
                                             driverapi::SpDevInfoData* device, uint32_t property,
                                             uint32_t* regType, uint8_t* buffer, uint32_t bytes,
                                             uint32_t* required);
    int32_t setupDiGetDeviceProperty(driverapi::DevInfoHandle set, driverapi::SpDevInfoData* device,
                                     const driverapi::DevPropKey* key, uint32_t* propertyType,
                                     uint8_t* buffer, uint32_t bytes, uint32_t* required,
                                     uint32_t flags);
    int32_t setupGetInfDriverStoreLocation(const char16_t* infName, char16_t* buffer,
                                           uint32_t chars, uint32_t* required);
    int32_t setupDiDestroyDeviceInfoList(driverapi::DevInfoHandle set);

private:
    struct Module {
        std::u16string path;
        std::map<std::string, ProcAddress> exports;
        bool system = false;
        int references = 0;
    };
    struct RegistryKey {
        std::vector<std::pair<std::u16string, RawValue>> values; // in enumeration order
    };
    struct Service {
        std::u16string name;
        uint32_t type;
        std::u16string binaryPath;
    };
    struct OpenHandle {
        enum Kind { Key, ServiceManager, ServiceEntry, DeviceSet } kind;
        std::u16string name;              // key path or service name
        std::vector<std::size_t> devices; // device set: interface indices
    };
    struct Failure {
        uint32_t code;
        int remaining;
        int skip;
    };

    // True (and the code) when an injected failure applies to this call.
    std::optional<uint32_t> injected(const std::string& operation);
    void count(const std::string& operation);
    void* newHandle(OpenHandle handle);
    OpenHandle* findHandle(void* handle, OpenHandle::Kind kind);
    Module* findModule(ModuleHandle module);
    void registerSystemLibraries();
    const DisplayInterface* deviceOf(driverapi::DevInfoHandle set,
                                     const driverapi::SpDevInfoData* device);
    void succeedPlatformCall() { setLastError(0); }

    std::u16string systemDirectory_;
    std::u16string currentDirectory_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::set<std::string> hiddenExports_;
    std::set<std::u16string> removedSystemLibraries_; // folded names
    std::map<std::u16string, RegistryKey> registry_;  // folded path -> key
    std::vector<Service> services_;
    std::vector<DisplayInterface> devices_;
    std::map<std::u16string, std::u16string> driverStore_; // folded inf name -> path
    std::map<std::u16string, uint32_t> files_;             // folded path -> attributes
    std::map<int32_t, std::u16string> shellFolders_;
    uint32_t osMajor_ = 10, osMinor_ = 0, osServicePack_ = 0;
    std::map<std::string, Failure> failures_;
    std::map<std::string, int> callCounts_;

    std::map<void*, OpenHandle> handles_;
    uintptr_t nextHandle_ = 0x10000;
    std::set<void*> allocations_;
    int nonZeroFilledAllocations_ = 0;
    int badFrees_ = 0;

    std::vector<LoadRequest> loadRequests_;
    std::vector<VersionQuery> versionQueries_;
    std::vector<uint32_t> classDevsFlags_;
    std::vector<uint32_t> registryOpenAccess_;
    std::vector<std::u16string> openedServices_;
    std::vector<std::u16string> probedFiles_;
    int criticalSectionsInitialized_ = 0;
    int criticalSectionEnters_ = 0;

    mutable std::recursive_mutex mutex_;
};

// Folds ASCII letters to lower case (how the fake compares names and paths).
std::u16string foldCase(const std::u16string& text);

} // namespace fake
