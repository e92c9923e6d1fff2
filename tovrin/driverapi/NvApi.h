// The driver API entry points Tovrin calls, under the driver's public names
// and signatures. Each one loads and binds the driver library on first use
// and resolves its function by interface ID.
#pragma once

#include "NvApiTypes.h"

NvAPI_Status NvAPI_Initialize();
// text is a 64-char output buffer; reportNvapiError zero-fills it and forces its last byte to
// zero, because a failed lookup may leave it unwritten.
NvAPI_Status NvAPI_GetErrorMessage(NvAPI_Status status, NvAPI_ShortString text);
NvAPI_Status NvAPI_GetInterfaceVersionString(NvAPI_ShortString text);
// The array bound does not constrain the parameter, which decays to a pointer, so the caller must
// pass room for NVAPI_MAX_PHYSICAL_GPUS handles.
NvAPI_Status NvAPI_EnumPhysicalGPUs(NvPhysicalGpuHandle handles[NVAPI_MAX_PHYSICAL_GPUS],
                                    NvU32* count);
NvAPI_Status NvAPI_GPU_GetFullName(NvPhysicalGpuHandle gpu, NvAPI_ShortString name);
NvAPI_Status NvAPI_DRS_CreateSession(NvDRSSessionHandle* session);
NvAPI_Status NvAPI_DRS_DestroySession(NvDRSSessionHandle session);
// A new session starts empty; settings must be loaded before any profile can be found or listed in
// it.
NvAPI_Status NvAPI_DRS_LoadSettings(NvDRSSessionHandle session);
// Changes made through CreateProfile, CreateApplication or SetSetting persist only once the
// session is saved.
NvAPI_Status NvAPI_DRS_SaveSettings(NvDRSSessionHandle session);
NvAPI_Status NvAPI_DRS_CreateProfile(NvDRSSessionHandle session, NVDRS_PROFILE* profileInfo,
                                     NvDRSProfileHandle* profile);
NvAPI_Status NvAPI_DRS_SetCurrentGlobalProfile(NvDRSSessionHandle session,
                                               const NvAPI_UnicodeString profileName);
NvAPI_Status NvAPI_DRS_GetCurrentGlobalProfile(NvDRSSessionHandle session,
                                               NvDRSProfileHandle* profile);
NvAPI_Status NvAPI_DRS_GetProfileInfo(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                      NVDRS_PROFILE* profileInfo);
NvAPI_Status NvAPI_DRS_FindProfileByName(NvDRSSessionHandle session,
                                         const NvAPI_UnicodeString profileName,
                                         NvDRSProfileHandle* profile);
// Profiles are fetched one at a time by index, starting at 0; an index past the last profile gives
// NVAPI_END_ENUMERATION.
NvAPI_Status NvAPI_DRS_EnumProfiles(NvDRSSessionHandle session, NvU32 index,
                                    NvDRSProfileHandle* profile);
NvAPI_Status NvAPI_DRS_CreateApplication(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                         NVDRS_APPLICATION_V4* application);
// appCount is the array's capacity on the way in and the number of records filled on the way out;
// each record's version word must already be set to NVDRS_APPLICATION_VER_V4.
NvAPI_Status NvAPI_DRS_EnumApplications(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                        NvU32 startIndex, NvU32* appCount,
                                        NVDRS_APPLICATION_V4* applications);
NvAPI_Status NvAPI_DRS_SetSetting(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                  NVDRS_SETTING* setting);
NvAPI_Status NvAPI_DRS_EnumSettings(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                    NvU32 startIndex, NvU32* settingsCount,
                                    NVDRS_SETTING* settings);
