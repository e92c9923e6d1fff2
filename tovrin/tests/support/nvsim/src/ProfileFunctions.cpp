// Profiles and the global profile.
#include "DriverFunctions.h"

#include "DriverState.h"
#include "DrsCall.h"
#include "RecordText.h"

#include <NvApiInterfaceIds.h>

namespace nvsim {

NvAPI_Status sim_DRS_CreateProfile(NvDRSSessionHandle session, NVDRS_PROFILE* profileInfo,
                                   NvDRSProfileHandle* profile) {
    // Each function here first builds a SessionCall from its interface id, the session and its
    // pointer arguments. Any status other than NVAPI_OK is returned before those arguments are
    // read.
    SessionCall call(nvapi_id::DRS_CreateProfile, session, {profileInfo, profile});
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    // Checks run in a fixed order: struct version, then a readable name, then a non-empty one,
    // then an unused one. A record failing several checks gets the first failing status.
    if (profileInfo->version != NVDRS_PROFILE_VER) {
        return NVAPI_INCOMPATIBLE_STRUCT_VERSION;
    }
    const auto name = readUnicodeField(profileInfo->profileName);
    if (!name) {
        return NVAPI_INVALID_ARGUMENT;
    }
    if (name->empty()) {
        return NVAPI_PROFILE_NAME_EMPTY;
    }
    if (call.db().findProfile(*name)) {
        return NVAPI_PROFILE_NAME_IN_USE;
    }
    Profile created;
    created.name = *name;
    created.gpuSupport = profileInfo->gpuSupport;
    created.isPredefined = false; // profiles made through the API are the user's
    // The new profile goes to the back, so its index is size minus one; with five profiles already
    // present, the handle gets index 5. The handle pairs that index with the session id.
    call.db().profiles.push_back(std::move(created));
    *profile = makeProfileHandle(call.sessionId(), call.db().profiles.size() - 1);
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_SetCurrentGlobalProfile(NvDRSSessionHandle session,
                                             const NvAPI_UnicodeString profileName) {
    SessionCall call(nvapi_id::DRS_SetCurrentGlobalProfile, session, {profileName});
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    const auto name = readUnicodeField(profileName);
    if (!name) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto index = call.db().findProfile(*name);
    if (!index) {
        return NVAPI_PROFILE_NOT_FOUND;
    }
    // Stores the name as held in the database rather than the caller's text, so later lookups of
    // globalProfile use the stored spelling.
    call.db().globalProfile = call.db().profiles[*index].name;
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_GetCurrentGlobalProfile(NvDRSSessionHandle session,
                                             NvDRSProfileHandle* profile) {
    SessionCall call(nvapi_id::DRS_GetCurrentGlobalProfile, session, {profile});
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    // An empty globalProfile counts as no global profile and is not searched. A name that no
    // longer matches a profile also yields NVAPI_PROFILE_NOT_FOUND.
    const auto index = call.db().globalProfile.empty()
                           ? std::nullopt
                           : call.db().findProfile(call.db().globalProfile);
    if (!index) {
        return NVAPI_PROFILE_NOT_FOUND;
    }
    *profile = makeProfileHandle(call.sessionId(), *index);
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_GetProfileInfo(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                    NVDRS_PROFILE* profileInfo) {
    // The pointer is checked before the profile handle.
    SessionCall call(nvapi_id::DRS_GetProfileInfo, session, {profileInfo});
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    // A bad handle wins over a bad struct version, since the version is read only after the handle
    // resolves.
    const auto index = profileIndex(call.state(), session, profile);
    if (!index) {
        return NVAPI_INVALID_HANDLE;
    }
    if (profileInfo->version != NVDRS_PROFILE_VER) {
        return NVAPI_INCOMPATIBLE_STRUCT_VERSION;
    }
    const auto& source = call.db().profiles[*index];
    writeUnicodeField(profileInfo->profileName, source.name);
    profileInfo->gpuSupport = source.gpuSupport;
    profileInfo->isPredefined = source.isPredefined ? 1 : 0;
    // Counts are narrowed to NvU32, and isPredefined is written as 0 or 1.
    profileInfo->numOfApps = static_cast<NvU32>(source.applications.size());
    profileInfo->numOfSettings = static_cast<NvU32>(source.settings.size());
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_FindProfileByName(NvDRSSessionHandle session,
                                       const NvAPI_UnicodeString profileName,
                                       NvDRSProfileHandle* profile) {
    SessionCall call(nvapi_id::DRS_FindProfileByName, session, {profileName, profile});
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    // A name with no terminator inside the field, or with an unpaired surrogate, gives
    // NVAPI_INVALID_ARGUMENT, which is distinct from a well-formed name that matches no profile.
    const auto name = readUnicodeField(profileName);
    if (!name) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto index = call.db().findProfile(*name);
    if (!index) {
        return NVAPI_PROFILE_NOT_FOUND;
    }
    *profile = makeProfileHandle(call.sessionId(), *index);
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_EnumProfiles(NvDRSSessionHandle session, NvU32 index,
                                  NvDRSProfileHandle* profile) {
    SessionCall call(nvapi_id::DRS_EnumProfiles, session, {profile});
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    // With three profiles, indices 0 to 2 yield handles and 3 or more end the enumeration. The
    // index is a plain value, so it is not passed to SessionCall.
    if (index >= call.db().profiles.size()) {
        return NVAPI_END_ENUMERATION;
    }
    *profile = makeProfileHandle(call.sessionId(), index);
    return NVAPI_OK;
}

} // namespace nvsim
