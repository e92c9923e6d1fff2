// What the driver library's one export hands out: nvapi_QueryInterface maps
// a 32-bit interface ID to a function address (null when unknown). Shared by
// the client and the simulated driver used in tests.
#pragma once

#include "NvApiTypes.h"

#include <cstdint>

extern "C" {
typedef void* (*NvApiQueryInterfaceFn)(NvU32 interfaceId);
typedef NvAPI_Status (*NvApiInitializeFn)();
// Called before a driver function with its ID and the address of a token
// that starts at 0.
typedef void (*NvApiPreCallHookFn)(NvU32 interfaceId, uint64_t* token);
// Called after it with the ID, the token's value and the call's status.
typedef void (*NvApiPostCallHookFn)(NvU32 interfaceId, uint64_t token, NvAPI_Status status);
}

// The export's name in the driver library.
constexpr const char* kNvApiQueryInterfaceExport = "nvapi_QueryInterface";
