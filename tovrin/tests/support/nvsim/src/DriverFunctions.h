// The simulated driver's functions, handed out by nvapi_QueryInterface.
// Signatures are the driver's own; names carry a sim_ prefix so they never
// clash with the client's entry points of the same NVAPI names.
#pragma once

#include <NvApiTypes.h>

#include <cstdint>

namespace nvsim {

// Until this succeeds, functions that need initialisation return NVAPI_API_NOT_INITIALIZED. Any
// function may first return an injected failure status instead.
NvAPI_Status sim_Initialize();
// The two hooks only advance a shared counter; token receives its new value and may be null.
void sim_PreCallHook(NvU32 interfaceId, uint64_t* token);
void sim_PostCallHook(NvU32 interfaceId, uint64_t token, NvAPI_Status status);
// Usable before initialisation; text receives at most 63 characters.
NvAPI_Status sim_GetErrorMessage(NvAPI_Status status, NvAPI_ShortString text);
NvAPI_Status sim_GetInterfaceVersionString(NvAPI_ShortString text);
// Fills handles up to *count; each handle is checked against the configured GPU list whenever it
// is passed back.
NvAPI_Status sim_EnumPhysicalGPUs(NvPhysicalGpuHandle handles[NVAPI_MAX_PHYSICAL_GPUS],
                                  NvU32* count);
NvAPI_Status sim_GPU_GetFullName(NvPhysicalGpuHandle gpu, NvAPI_ShortString name);

// Session and profile handles are tagged values. A profile handle works only with the session it
// came from, and an unknown or stale handle gives NVAPI_INVALID_HANDLE.
NvAPI_Status sim_DRS_CreateSession(NvDRSSessionHandle* session);
NvAPI_Status sim_DRS_DestroySession(NvDRSSessionHandle session);
NvAPI_Status sim_DRS_LoadSettings(NvDRSSessionHandle session);
NvAPI_Status sim_DRS_SaveSettings(NvDRSSessionHandle session);
NvAPI_Status sim_DRS_CreateProfile(NvDRSSessionHandle session, NVDRS_PROFILE* profileInfo,
                                   NvDRSProfileHandle* profile);
NvAPI_Status sim_DRS_SetCurrentGlobalProfile(NvDRSSessionHandle session,
                                             const NvAPI_UnicodeString profileName);
NvAPI_Status sim_DRS_GetCurrentGlobalProfile(NvDRSSessionHandle session,
                                             NvDRSProfileHandle* profile);
NvAPI_Status sim_DRS_GetProfileInfo(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                    NVDRS_PROFILE* profileInfo);
NvAPI_Status sim_DRS_FindProfileByName(NvDRSSessionHandle session,
                                       const NvAPI_UnicodeString profileName,
                                       NvDRSProfileHandle* profile);
NvAPI_Status sim_DRS_EnumProfiles(NvDRSSessionHandle session, NvU32 index,
                                  NvDRSProfileHandle* profile);
NvAPI_Status sim_DRS_CreateApplication(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                       NVDRS_APPLICATION_V4* application);
NvAPI_Status sim_DRS_EnumApplications(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                      NvU32 startIndex, NvU32* appCount,
                                      NVDRS_APPLICATION_V4* applications);
NvAPI_Status sim_DRS_SetSetting(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                NVDRS_SETTING* setting);
NvAPI_Status sim_DRS_EnumSettings(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                  NvU32 startIndex, NvU32* settingsCount, NVDRS_SETTING* settings);

} // namespace nvsim
