// Windows types and constants the loader needs, spelled with portable types.
// Layouts match the 64-bit Windows ABI so that the same records and entry
// point signatures serve the real system libraries and the fake platform.
#pragma once

#include <cstddef>
#include <cstdint>

namespace driverapi {

using ModuleHandle = void*;     // HMODULE
using RegKeyHandle = void*;     // HKEY
using ServiceHandle = void*;    // SC_HANDLE
using DevInfoHandle = void*;    // HDEVINFO
using WinBool = int32_t;        // BOOL
using RegStatus = int32_t;      // LSTATUS
using ComResult = int32_t;      // HRESULT
using ProcAddress = void (*)(); // FARPROC, cast to the real signature before use

// Predefined keys are sign-extended 32-bit values on 64-bit Windows.
inline RegKeyHandle hkeyLocalMachine() {
    // 0x80000002 read as int32_t is negative, so widening to intptr_t gives 0xFFFFFFFF80000002,
    // the 64-bit form of the predefined key.
    return reinterpret_cast<RegKeyHandle>(static_cast<intptr_t>(static_cast<int32_t>(0x80000002)));
}
inline DevInfoHandle invalidHandleValue() {
    // All bits set, the value SetupDiGetClassDevsW returns on failure instead of null.
    return reinterpret_cast<DevInfoHandle>(static_cast<intptr_t>(-1));
}

struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

// Compares field by field, so padding never takes part.
inline bool operator==(const Guid& a, const Guid& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i])
            return false;
    return true;
}

struct DevPropKey {
    Guid fmtid;
    uint32_t pid;
};

// The uintptr_t reserved field forces 8-byte alignment: 4 + 16 + 4 = 24 bytes, plus 8 gives 32.
struct SpDevInfoData {
    uint32_t cbSize;
    Guid classGuid;
    uint32_t devInst;
    uintptr_t reserved;
};

struct SpDeviceInterfaceData {
    uint32_t cbSize;
    Guid interfaceClassGuid;
    uint32_t flags;
    uintptr_t reserved;
};

// devicePath is only the first unit of a path of variable length; callers allocate a larger block,
// while the fixed part stays 8 bytes.
struct SpDeviceInterfaceDetailDataW {
    uint32_t cbSize;
    char16_t devicePath[1];
};

// Three uint32_t fields take 12 bytes and pad to 16 before the first pointer; tagId is also padded
// to 8, so the total is 64.
struct QueryServiceConfigW {
    uint32_t serviceType;
    uint32_t startType;
    uint32_t errorControl;
    char16_t* binaryPathName;
    char16_t* loadOrderGroup;
    uint32_t tagId;
    char16_t* dependencies;
    char16_t* serviceStartName;
    char16_t* displayName;
};

// Five uint32_t fields (20 bytes) plus 256 bytes of csdVersion give 276, three uint16_t give 282,
// and two bytes end at 284 with no padding.
struct OsVersionInfoExW {
    uint32_t osVersionInfoSize;
    uint32_t majorVersion;
    uint32_t minorVersion;
    uint32_t buildNumber;
    uint32_t platformId;
    char16_t csdVersion[128];
    uint16_t servicePackMajor;
    uint16_t servicePackMinor;
    uint16_t suiteMask;
    uint8_t productType;
    uint8_t reserved;
};

// Opaque storage for one CRITICAL_SECTION (40 bytes on 64-bit Windows).
struct CriticalSectionStorage {
    // Only storage; Win32Platform.cpp asserts that the real CRITICAL_SECTION fits, and the record
    // must be initialised before its first use.
    alignas(8) unsigned char bytes[40];
};

// Any change in field type or order now fails to compile instead of breaking the shared records at
// run time.
static_assert(sizeof(Guid) == 16, "GUID layout");
static_assert(sizeof(DevPropKey) == 20, "DEVPROPKEY layout");
static_assert(sizeof(SpDevInfoData) == 32, "SP_DEVINFO_DATA layout");
static_assert(sizeof(SpDeviceInterfaceData) == 32, "SP_DEVICE_INTERFACE_DATA layout");
static_assert(offsetof(SpDeviceInterfaceDetailDataW, devicePath) == 4, "detail path offset");
static_assert(sizeof(SpDeviceInterfaceDetailDataW) == 8, "detail fixed part");
static_assert(sizeof(QueryServiceConfigW) == 64, "QUERY_SERVICE_CONFIGW layout");
static_assert(sizeof(OsVersionInfoExW) == 284, "OSVERSIONINFOEXW layout");

enum : uint32_t {
    kErrorSuccess = 0,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorInvalidData = 13,
    kErrorNotEnoughMemory = 8,
    kErrorInvalidParameter = 87,
    kErrorCallNotImplemented = 120,
    kErrorInsufficientBuffer = 122,
    kErrorModNotFound = 126,
    kErrorProcNotFound = 127,
    kErrorBadArguments = 160,
    kErrorBadPathname = 161,
    kErrorMoreData = 234,
    kErrorNoMoreItems = 259,
    kErrorServiceDoesNotExist = 1060,
    kErrorInvalidUserBuffer = 1784,
};

enum : uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
};

// This block mixes flag bits (kLmemZeroInit, kDigcf*, kFileAttribute*) with enumerated values that
// are not combined; kInvalidFileAttributes is the all-ones failure result of GetFileAttributesW.
enum : uint32_t {
    kLmemZeroInit = 0x40,
    kKeyQueryValue = 0x1,
    kKeyRead = 0x20019,
    kGenericRead = 0x80000000u,
    kServiceKernelDriver = 1,
    kDigcfPresent = 0x2,
    kDigcfDeviceInterface = 0x10,
    kFileAttributeDirectory = 0x10,
    kFileAttributeDevice = 0x40,
    kFileAttributeArchive = 0x20,
    kInvalidFileAttributes = 0xFFFFFFFFu,
    kSpdrpService = 4,
    kSpdrpDriver = 9,
    kSpdrpUpperFilters = 0x11,
    kSpdrpLowerFilters = 0x12,
    kDevPropTypeString = 0x12,
    kVerMinorVersion = 0x1,
    kVerMajorVersion = 0x2,
    kVerServicePackMajor = 0x20,
    kVerGreaterEqual = 3,
    kCsidlWindows = 0x24,
    kCsidlProgramFiles = 0x26,
    kCsidlProgramFilesX86 = 0x2A,
};

// GUID_DISPLAY_DEVICE_ARRIVAL {1CA05180-A699-450A-9A0C-DE4FBE3DDD89}
constexpr Guid kGuidDisplayDeviceArrival = {
    0x1CA05180, 0xA699, 0x450A, {0x9A, 0x0C, 0xDE, 0x4F, 0xBE, 0x3D, 0xDD, 0x89}};

// DEVPKEY_Device_DriverInfPath {A8B865DD-2E3D-4094-AD97-E593A70C75D6}, 5
constexpr DevPropKey kDevPKeyDeviceDriverInfPath = {
    {0xA8B865DD, 0x2E3D, 0x4094, {0xAD, 0x97, 0xE5, 0x93, 0xA7, 0x0C, 0x75, 0xD6}}, 5};

} // namespace driverapi
