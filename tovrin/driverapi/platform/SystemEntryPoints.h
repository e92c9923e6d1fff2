// Signatures of the system entry points that are bound by name at run time
// from Shell32, Advapi32 and Setupapi. The real libraries and the fake
// platform both hand these out through GetProcAddress.
#pragma once

#include "PlatformTypes.h"

namespace driverapi {

// Shell32
using SHGetFolderPathWFn = ComResult (*)(void* window, int32_t folder, void* token, uint32_t flags,
                                         char16_t* path);

// Advapi32: registry
using RegOpenKeyExWFn = RegStatus (*)(RegKeyHandle key, const char16_t* subKey, uint32_t options,
                                      uint32_t access, RegKeyHandle* result);
using RegQueryValueExWFn = RegStatus (*)(RegKeyHandle key, const char16_t* valueName,
                                         uint32_t* reserved, uint32_t* type, uint8_t* data,
                                         uint32_t* dataBytes);
using RegEnumValueWFn = RegStatus (*)(RegKeyHandle key, uint32_t index, char16_t* valueName,
                                      uint32_t* valueNameChars, uint32_t* reserved, uint32_t* type,
                                      uint8_t* data, uint32_t* dataBytes);
using RegCloseKeyFn = RegStatus (*)(RegKeyHandle key);

// Advapi32: service control
using OpenSCManagerWFn = ServiceHandle (*)(const char16_t* machine, const char16_t* database,
                                           uint32_t access);
using OpenServiceWFn = ServiceHandle (*)(ServiceHandle manager, const char16_t* serviceName,
                                         uint32_t access);
using QueryServiceConfigWFn = WinBool (*)(ServiceHandle service, QueryServiceConfigW* config,
                                          uint32_t bufferBytes, uint32_t* bytesNeeded);
using CloseServiceHandleFn = WinBool (*)(ServiceHandle handle);

// Setupapi
using SetupDiGetClassDevsWFn = DevInfoHandle (*)(const Guid* classGuid, const char16_t* enumerator,
                                                 void* parent, uint32_t flags);
using SetupDiEnumDeviceInterfacesFn = WinBool (*)(DevInfoHandle set, SpDevInfoData* device,
                                                  const Guid* classGuid, uint32_t index,
                                                  SpDeviceInterfaceData* interfaceData);
using SetupDiGetDeviceInterfaceDetailWFn = WinBool (*)(
    DevInfoHandle set, SpDeviceInterfaceData* interfaceData, SpDeviceInterfaceDetailDataW* detail,
    uint32_t detailBytes, uint32_t* requiredBytes, SpDevInfoData* device);
using SetupDiGetDeviceRegistryPropertyWFn = WinBool (*)(DevInfoHandle set, SpDevInfoData* device,
                                                        uint32_t property, uint32_t* regType,
                                                        uint8_t* buffer, uint32_t bufferBytes,
                                                        uint32_t* requiredBytes);
using SetupDiGetDevicePropertyWFn = WinBool (*)(DevInfoHandle set, SpDevInfoData* device,
                                                const DevPropKey* key, uint32_t* propertyType,
                                                uint8_t* buffer, uint32_t bufferBytes,
                                                uint32_t* requiredBytes, uint32_t flags);
using SetupGetInfDriverStoreLocationWFn = WinBool (*)(const char16_t* infName, void* altPlatform,
                                                      const char16_t* localeName,
                                                      char16_t* returnBuffer, uint32_t bufferChars,
                                                      uint32_t* requiredChars);
using SetupDiDestroyDeviceInfoListFn = WinBool (*)(DevInfoHandle set);

} // namespace driverapi
