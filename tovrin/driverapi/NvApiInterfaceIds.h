// Interface IDs handed to the driver library's nvapi_QueryInterface export.
// Shared by the client entry points and the simulated driver used in tests.
#pragma once

#include <cstdint>

namespace nvapi_id {
constexpr uint32_t Initialize = 0x0150E828;
constexpr uint32_t PreCallHook = 0x33C7358C;
constexpr uint32_t PostCallHook = 0x593E8644;
constexpr uint32_t GetErrorMessage = 0x6C2D048C;
constexpr uint32_t GetInterfaceVersionString = 0x01053FA5;
constexpr uint32_t EnumPhysicalGPUs = 0xE5AC921F;
constexpr uint32_t GPU_GetFullName = 0xCEEE8E9F;
constexpr uint32_t DRS_CreateSession = 0x0694D52E;
constexpr uint32_t DRS_DestroySession = 0xDAD9CFF8;
constexpr uint32_t DRS_LoadSettings = 0x375DBD6B;
constexpr uint32_t DRS_SaveSettings = 0xFCBC7E14;
constexpr uint32_t DRS_CreateProfile = 0xCC176068;
constexpr uint32_t DRS_SetCurrentGlobalProfile = 0x1C89C5DF;
constexpr uint32_t DRS_GetCurrentGlobalProfile = 0x617BFF9F;
constexpr uint32_t DRS_GetProfileInfo = 0x61CD6FD6;
constexpr uint32_t DRS_FindProfileByName = 0x7E4A9A0B;
constexpr uint32_t DRS_EnumProfiles = 0xBC371EE0;
constexpr uint32_t DRS_CreateApplication = 0x4347A9DE;
constexpr uint32_t DRS_EnumApplications = 0x7FA2173A;
constexpr uint32_t DRS_SetSetting = 0x577DD202;
constexpr uint32_t DRS_EnumSettings = 0xAE3039DA;
} // namespace nvapi_id
