// The NVAPI entry points the tool calls. Each runs the gate, resolves its
// driver function by interface ID on first use and calls it with the
// caller's arguments unchanged.
#include "NvApi.h"

#include "DriverBinding.h"
#include "NvApiInterfaceIds.h"
#include "SingletonCriticalSection.h"

using driverapi::EntrySlot;

namespace {

// Shared body of every wrapper below. Args are deduced from the arguments exactly as each wrapper
// passes them, so those types and their order form the signature the driver address is called
// through and must match the driver function for interfaceId. The slot must be the wrapper's own,
// since a shared slot would return another function's cached address.
template <typename... Args>
NvAPI_Status callDriver(EntrySlot slot, NvU32 interfaceId, Args... args) {
    // Counted from before the gate until the driver function and both hooks have returned,
    // including on every early return.
    driverapi::CallInFlight counted;
    // A bind failure goes straight back to the caller, for example NVAPI_LIBRARY_NOT_FOUND when
    // the driver library cannot be loaded; once the library is bound, this check is a single load.
    NvAPI_Status status = driverapi::ensureDriverLibrary();
    if (status != NVAPI_OK)
        return status;
    void* address = driverapi::resolveEntryPoint(slot, interfaceId);
    // No address means the driver offers no function for this ID; nothing is cached, so the next
    // call asks again.
    if (!address)
        return NVAPI_NO_IMPLEMENTATION;
    // The pre-call hook may write a value here, which is handed unchanged to the post-call hook
    // together with the call's status; with no pre-call hook, the post-call hook receives 0.
    uint64_t token = 0;
    if (NvApiPreCallHookFn pre = driverapi::boundPreCallHook())
        pre(interfaceId, &token);
    using DriverFunction = NvAPI_Status (*)(Args...);
    status = reinterpret_cast<DriverFunction>(address)(args...);
    // Runs after every driver call that returns, whatever its status, and the status returned to
    // the caller is the driver's own.
    if (NvApiPostCallHookFn post = driverapi::boundPostCallHook())
        post(interfaceId, token, status);
    return status;
}

} // namespace

// Only this entry point takes the singleton lock, so concurrent calls to it bind the library one
// at a time. The driver's own initialize runs inside the bind, so once the library is bound a
// further call returns NVAPI_OK at once.
NvAPI_Status NvAPI_Initialize() {
    CriticalSectionGuard locked(CSingletonCriticalSection::instance());
    driverapi::CallInFlight counted;
    return driverapi::ensureDriverLibrary();
}

NvAPI_Status NvAPI_GetErrorMessage(NvAPI_Status status, NvAPI_ShortString text) {
    // The status to describe is passed through as an argument, and text goes as a pointer to its
    // first element so the driver writes into the caller's buffer.
    return callDriver(EntrySlot::GetErrorMessage, nvapi_id::GetErrorMessage, status, &text[0]);
}

NvAPI_Status NvAPI_GetInterfaceVersionString(NvAPI_ShortString text) {
    return callDriver(EntrySlot::GetInterfaceVersionString, nvapi_id::GetInterfaceVersionString,
                      &text[0]);
}

NvAPI_Status NvAPI_EnumPhysicalGPUs(NvPhysicalGpuHandle handles[NVAPI_MAX_PHYSICAL_GPUS],
                                    NvU32* count) {
    // The array and the count go to the driver as given, for the driver to fill.
    return callDriver(EntrySlot::EnumPhysicalGPUs, nvapi_id::EnumPhysicalGPUs, &handles[0], count);
}

NvAPI_Status NvAPI_GPU_GetFullName(NvPhysicalGpuHandle gpu, NvAPI_ShortString name) {
    return callDriver(EntrySlot::GPU_GetFullName, nvapi_id::GPU_GetFullName, gpu, &name[0]);
}

NvAPI_Status NvAPI_DRS_CreateSession(NvDRSSessionHandle* session) {
    return callDriver(EntrySlot::DRS_CreateSession, nvapi_id::DRS_CreateSession, session);
}

NvAPI_Status NvAPI_DRS_DestroySession(NvDRSSessionHandle session) {
    return callDriver(EntrySlot::DRS_DestroySession, nvapi_id::DRS_DestroySession, session);
}

NvAPI_Status NvAPI_DRS_LoadSettings(NvDRSSessionHandle session) {
    return callDriver(EntrySlot::DRS_LoadSettings, nvapi_id::DRS_LoadSettings, session);
}

NvAPI_Status NvAPI_DRS_SaveSettings(NvDRSSessionHandle session) {
    return callDriver(EntrySlot::DRS_SaveSettings, nvapi_id::DRS_SaveSettings, session);
}

NvAPI_Status NvAPI_DRS_CreateProfile(NvDRSSessionHandle session, NVDRS_PROFILE* profileInfo,
                                     NvDRSProfileHandle* profile) {
    return callDriver(EntrySlot::DRS_CreateProfile, nvapi_id::DRS_CreateProfile, session,
                      profileInfo, profile);
}

NvAPI_Status NvAPI_DRS_SetCurrentGlobalProfile(NvDRSSessionHandle session,
                                               const NvAPI_UnicodeString profileName) {
    return callDriver(EntrySlot::DRS_SetCurrentGlobalProfile, nvapi_id::DRS_SetCurrentGlobalProfile,
                      session, &profileName[0]);
}

NvAPI_Status NvAPI_DRS_GetCurrentGlobalProfile(NvDRSSessionHandle session,
                                               NvDRSProfileHandle* profile) {
    return callDriver(EntrySlot::DRS_GetCurrentGlobalProfile, nvapi_id::DRS_GetCurrentGlobalProfile,
                      session, profile);
}

NvAPI_Status NvAPI_DRS_GetProfileInfo(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                      NVDRS_PROFILE* profileInfo) {
    return callDriver(EntrySlot::DRS_GetProfileInfo, nvapi_id::DRS_GetProfileInfo, session, profile,
                      profileInfo);
}

NvAPI_Status NvAPI_DRS_FindProfileByName(NvDRSSessionHandle session,
                                         const NvAPI_UnicodeString profileName,
                                         NvDRSProfileHandle* profile) {
    return callDriver(EntrySlot::DRS_FindProfileByName, nvapi_id::DRS_FindProfileByName, session,
                      &profileName[0], profile);
}

// The index is passed through unchanged; for an out-of-range index the caller gets whatever status
// the driver returns.
NvAPI_Status NvAPI_DRS_EnumProfiles(NvDRSSessionHandle session, NvU32 index,
                                    NvDRSProfileHandle* profile) {
    return callDriver(EntrySlot::DRS_EnumProfiles, nvapi_id::DRS_EnumProfiles, session, index,
                      profile);
}

NvAPI_Status NvAPI_DRS_CreateApplication(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                         NVDRS_APPLICATION_V4* application) {
    return callDriver(EntrySlot::DRS_CreateApplication, nvapi_id::DRS_CreateApplication, session,
                      profile, application);
}

NvAPI_Status NvAPI_DRS_EnumApplications(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                        NvU32 startIndex, NvU32* appCount,
                                        NVDRS_APPLICATION_V4* applications) {
    // The start index, the count pointer and the array go to the driver in the order they are
    // declared.
    return callDriver(EntrySlot::DRS_EnumApplications, nvapi_id::DRS_EnumApplications, session,
                      profile, startIndex, appCount, applications);
}

NvAPI_Status NvAPI_DRS_SetSetting(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                  NVDRS_SETTING* setting) {
    return callDriver(EntrySlot::DRS_SetSetting, nvapi_id::DRS_SetSetting, session, profile,
                      setting);
}

NvAPI_Status NvAPI_DRS_EnumSettings(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                    NvU32 startIndex, NvU32* settingsCount,
                                    NVDRS_SETTING* settings) {
    return callDriver(EntrySlot::DRS_EnumSettings, nvapi_id::DRS_EnumSettings, session, profile,
                      startIndex, settingsCount, settings);
}
