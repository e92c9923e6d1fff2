// Records, handles, constants and status codes of the NVIDIA driver API as
// Tovrin uses them. Layouts follow the driver's published ABI; the sizes and
// version words are checked below because the driver reads them byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

// NVAPI_OK is 0 and every failure code in the enum below is negative.
typedef int32_t NvAPI_Status;
typedef uint32_t NvU32;
typedef uint16_t NvU16;
typedef uint8_t NvU8;

// UTF-16 code unit on every build (wchar_t is 32-bit on Linux).
typedef char16_t NvUnicodeChar;

// Capacities in elements: chars for short strings, UTF-16 units for Unicode strings, and bytes for
// binary data.
enum : int {
    NVAPI_SHORT_STRING_MAX = 64,
    NVAPI_UNICODE_STRING_MAX = 2048,
    NVAPI_BINARY_DATA_MAX = 4096,
    NVAPI_MAX_PHYSICAL_GPUS = 64,
};

// As a function parameter, this array decays to a plain pointer, so its length is not checked
// there.
typedef char NvAPI_ShortString[NVAPI_SHORT_STRING_MAX];
typedef NvUnicodeChar NvAPI_UnicodeString[NVAPI_UNICODE_STRING_MAX];

// Opaque 64-bit handles.
struct NvDRSSessionHandle__;
struct NvDRSProfileHandle__;
struct NvPhysicalGpuHandle__;
// Each handle is a pointer to a different incomplete type, so handles of different kinds cannot be
// mixed up and none can be dereferenced.
typedef NvDRSSessionHandle__* NvDRSSessionHandle;
typedef NvDRSProfileHandle__* NvDRSProfileHandle;
typedef NvPhysicalGpuHandle__* NvPhysicalGpuHandle;

// Status codes the tool and the client produce or rely on.
enum : NvAPI_Status {
    NVAPI_OK = 0,
    NVAPI_ERROR = -1,
    NVAPI_LIBRARY_NOT_FOUND = -2,
    NVAPI_NO_IMPLEMENTATION = -3,
    NVAPI_API_NOT_INITIALIZED = -4,
    NVAPI_INVALID_ARGUMENT = -5,
    NVAPI_NVIDIA_DEVICE_NOT_FOUND = -6,
    NVAPI_END_ENUMERATION = -7,
    NVAPI_INVALID_HANDLE = -8,
    NVAPI_INCOMPATIBLE_STRUCT_VERSION = -9,
    NVAPI_INVALID_POINTER = -14,
    NVAPI_INVALID_USER_PRIVILEGE = -137,
    NVAPI_SETTING_NOT_FOUND = -160,
    NVAPI_SETTING_SIZE_TOO_LARGE = -161,
    NVAPI_TOO_MANY_SETTINGS_IN_PROFILE = -162,
    NVAPI_PROFILE_NOT_FOUND = -163,
    NVAPI_PROFILE_NAME_IN_USE = -164,
    NVAPI_PROFILE_NAME_EMPTY = -165,
    NVAPI_EXECUTABLE_NOT_FOUND = -166,
    NVAPI_EXECUTABLE_ALREADY_IN_USE = -167,
    NVAPI_DATATYPE_MISMATCH = -168,
    NVAPI_PROFILE_REMOVED = -169,
    NVAPI_UNREGISTERED_RESOURCE = -170,
    NVAPI_ID_OUT_OF_RANGE = -171,
    NVAPI_INVALID_USER_SETTING = -208,
};

enum NVDRS_SETTING_TYPE : NvU32 {
    NVDRS_DWORD_TYPE = 0,
    NVDRS_BINARY_TYPE = 1,
    NVDRS_STRING_TYPE = 2,
    NVDRS_WSTRING_TYPE = 3,
};

enum NVDRS_SETTING_LOCATION : NvU32 {
    NVDRS_CURRENT_PROFILE_LOCATION = 0,
    NVDRS_GLOBAL_PROFILE_LOCATION = 1,
    NVDRS_BASE_PROFILE_LOCATION = 2,
    NVDRS_DEFAULT_PROFILE_LOCATION = 3,
};

// 4 + 2048 × 2 + 4 × 4 = 4116 bytes, the size checked below.
struct NVDRS_PROFILE {
    NvU32 version;
    NvAPI_UnicodeString profileName;
    NvU32 gpuSupport;
    NvU32 isPredefined;
    NvU32 numOfApps;
    NvU32 numOfSettings;
};

// 4 + 4 + 4 strings × 4096 + one 4-byte bitfield word + 4096 = 20492 bytes.
struct NVDRS_APPLICATION_V4 {
    NvU32 version;
    NvU32 isPredefined;
    NvAPI_UnicodeString appName;
    NvAPI_UnicodeString userFriendlyName;
    NvAPI_UnicodeString launcher;
    NvAPI_UnicodeString fileInFolder;
    // These three fields together fill exactly one 32-bit word, which sits between fileInFolder
    // and commandLine.
    NvU32 isMetro : 1;
    NvU32 isCommandLine : 1;
    NvU32 reserved : 30;
    NvAPI_UnicodeString commandLine;
};

struct NVDRS_BINARY_SETTING {
    NvU32 valueLength;
    NvU8 valueData[NVAPI_BINARY_DATA_MAX];
};

// 6 words and one name take 4120 bytes, and each union takes 4100 bytes, which gives 12320 in
// total.
struct NVDRS_SETTING {
    NvU32 version;
    NvAPI_UnicodeString settingName;
    NvU32 settingId;
    NVDRS_SETTING_TYPE settingType;
    NVDRS_SETTING_LOCATION settingLocation;
    NvU32 isCurrentPredefined;
    NvU32 isPredefinedValid;
    // The union's size comes from its binary member, 4 + 4096 = 4100 bytes; settingType tells
    // which member is valid.
    union {
        NvU32 u32PredefinedValue;
        NVDRS_BINARY_SETTING binaryPredefinedValue;
        NvAPI_UnicodeString wszPredefinedValue;
    };
    union {
        NvU32 u32CurrentValue;
        NVDRS_BINARY_SETTING binaryCurrentValue;
        NvAPI_UnicodeString wszCurrentValue;
    };
};

// Version word: record size in the low 16 bits, record version above.
constexpr NvU32 makeNvApiVersion(std::size_t size, NvU32 version) {
    // The size must fit in 16 bits. Example: sizeof(NVDRS_PROFILE) = 4116 = 0x1014, and version 1
    // << 16 gives 0x00011014.
    return static_cast<NvU32>(size) | (version << 16);
}

constexpr NvU32 NVDRS_PROFILE_VER = 0x00011014;
constexpr NvU32 NVDRS_APPLICATION_VER_V4 = 0x0004500C;
constexpr NvU32 NVDRS_SETTING_VER = 0x00013020;

// Only the session and GPU handle sizes are checked here.
static_assert(sizeof(NvDRSSessionHandle) == 8 && sizeof(NvPhysicalGpuHandle) == 8,
              "handles are opaque 64-bit values");
// If a field or its padding changes, these sizes and the version words below stop matching, and
// the build fails.
static_assert(sizeof(NVDRS_PROFILE) == 4116, "NVDRS_PROFILE layout");
static_assert(sizeof(NVDRS_APPLICATION_V4) == 20492, "NVDRS_APPLICATION_V4 layout");
static_assert(sizeof(NVDRS_SETTING) == 12320, "NVDRS_SETTING layout");
static_assert(NVDRS_PROFILE_VER == makeNvApiVersion(sizeof(NVDRS_PROFILE), 1), "profile version");
static_assert(NVDRS_APPLICATION_VER_V4 == makeNvApiVersion(sizeof(NVDRS_APPLICATION_V4), 4),
              "application version");
static_assert(NVDRS_SETTING_VER == makeNvApiVersion(sizeof(NVDRS_SETTING), 1), "setting version");
