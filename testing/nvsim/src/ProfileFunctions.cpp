// Profiles and the global profile.
#include "DriverFunctions.h"

#include "DriverState.h"
#include "RecordText.h"

#include <NvApiInterfaceIds.h>

namespace nvsim {

namespace {
// Resolves the session of a call, or says why not.
NvAPI_Status sessionOf(CallScope& call, NvDRSSessionHandle handle, Session*& session,
                       uint32_t& sessionId) {
    // The session id found here is what callers pass to makeProfileHandle, so every handle they
    // return names this session.
    session = findSession(call.state(), handle, &sessionId);
    return session ? NVAPI_OK : NVAPI_INVALID_HANDLE;
}
} // namespace

NvAPI_Status sim_DRS_CreateProfile(NvDRSSessionHandle session, NVDRS_PROFILE* profileInfo,
                                   NvDRSProfileHandle* profile) {
    // Any non-OK status from the call scope is returned before the handle or any argument is
    // looked at.
    CallScope call(nvapi_id::DRS_CreateProfile);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    Session* target = nullptr;
    uint32_t sessionId = 0;
    // The handle is checked before the pointers, so an unknown session with null pointers reports
    // NVAPI_INVALID_HANDLE, not NVAPI_INVALID_ARGUMENT.
    if (const auto status = sessionOf(call, session, target, sessionId); status != NVAPI_OK) {
        return status;
    }
    if (!profileInfo || !profile) {
        return NVAPI_INVALID_ARGUMENT;
    }
    if (profileInfo->version != NVDRS_PROFILE_VER) {
        return NVAPI_INCOMPATIBLE_STRUCT_VERSION;
    }
    // An unreadable name is an invalid argument, while a readable but empty name gets its own
    // status below.
    const auto name = readUnicodeField(profileInfo->profileName);
    if (!name) {
        return NVAPI_INVALID_ARGUMENT;
    }
    if (name->empty()) {
        return NVAPI_PROFILE_NAME_EMPTY;
    }
    // Names already in this session's database are refused, so findProfile never sees two profiles
    // with the same name.
    if (target->db.findProfile(*name)) {
        return NVAPI_PROFILE_NAME_IN_USE;
    }
    Profile created;
    created.name = *name;
    created.gpuSupport = profileInfo->gpuSupport;
    created.isPredefined = false; // profiles made through the API are the user's
    // The handle is made after push_back, from the index size() - 1: with three profiles already
    // stored, the new one gets index 3. Handles carry an index, not a pointer into the vector, so
    // growing it leaves earlier handles usable.
    target->db.profiles.push_back(std::move(created));
    *profile = makeProfileHandle(sessionId, target->db.profiles.size() - 1);
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_SetCurrentGlobalProfile(NvDRSSessionHandle session,
                                             const NvAPI_UnicodeString profileName) {
    CallScope call(nvapi_id::DRS_SetCurrentGlobalProfile);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    Session* target = nullptr;
    uint32_t sessionId = 0;
    if (const auto status = sessionOf(call, session, target, sessionId); status != NVAPI_OK) {
        return status;
    }
    if (!profileName) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto name = readUnicodeField(profileName);
    if (!name) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto index = target->db.findProfile(*name);
    if (!index) {
        return NVAPI_PROFILE_NOT_FOUND;
    }
    // The stored profile's name is kept, not the caller's text, so the global profile is spelled
    // as the database spells it.
    target->db.globalProfile = target->db.profiles[*index].name;
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_GetCurrentGlobalProfile(NvDRSSessionHandle session,
                                             NvDRSProfileHandle* profile) {
    CallScope call(nvapi_id::DRS_GetCurrentGlobalProfile);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    Session* target = nullptr;
    uint32_t sessionId = 0;
    if (const auto status = sessionOf(call, session, target, sessionId); status != NVAPI_OK) {
        return status;
    }
    if (!profile) {
        return NVAPI_INVALID_ARGUMENT;
    }
    // An empty global name means none was set. It gives NVAPI_PROFILE_NOT_FOUND, as does a global
    // name whose profile is no longer found.
    const auto index = target->db.globalProfile.empty()
                           ? std::nullopt
                           : target->db.findProfile(target->db.globalProfile);
    if (!index) {
        return NVAPI_PROFILE_NOT_FOUND;
    }
    *profile = makeProfileHandle(sessionId, *index);
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_GetProfileInfo(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                    NVDRS_PROFILE* profileInfo) {
    CallScope call(nvapi_id::DRS_GetProfileInfo);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    // Unlike CreateProfile, the struct version is checked only after the profile handle, so a bad
    // handle wins over a bad version here.
    if (!findSession(call.state(), session)) {
        return NVAPI_INVALID_HANDLE;
    }
    if (!profileInfo) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto index = profileIndex(call.state(), session, profile);
    if (!index) {
        return NVAPI_INVALID_HANDLE;
    }
    if (profileInfo->version != NVDRS_PROFILE_VER) {
        return NVAPI_INCOMPATIBLE_STRUCT_VERSION;
    }
    // The session is looked up again rather than kept from the check above; profileIndex has
    // already tied the index to this session.
    const auto& source = findSession(call.state(), session)->db.profiles[*index];
    writeUnicodeField(profileInfo->profileName, source.name);
    profileInfo->gpuSupport = source.gpuSupport;
    profileInfo->isPredefined = source.isPredefined ? 1 : 0;
    profileInfo->numOfApps = static_cast<NvU32>(source.applications.size());
    profileInfo->numOfSettings = static_cast<NvU32>(source.settings.size());
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_FindProfileByName(NvDRSSessionHandle session,
                                       const NvAPI_UnicodeString profileName,
                                       NvDRSProfileHandle* profile) {
    CallScope call(nvapi_id::DRS_FindProfileByName);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    Session* target = nullptr;
    uint32_t sessionId = 0;
    if (const auto status = sessionOf(call, session, target, sessionId); status != NVAPI_OK) {
        return status;
    }
    if (!profileName || !profile) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto name = readUnicodeField(profileName);
    if (!name) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto index = target->db.findProfile(*name);
    if (!index) {
        return NVAPI_PROFILE_NOT_FOUND;
    }
    *profile = makeProfileHandle(sessionId, *index);
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_EnumProfiles(NvDRSSessionHandle session, NvU32 index,
                                  NvDRSProfileHandle* profile) {
    CallScope call(nvapi_id::DRS_EnumProfiles);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    Session* target = nullptr;
    uint32_t sessionId = 0;
    if (const auto status = sessionOf(call, session, target, sessionId); status != NVAPI_OK) {
        return status;
    }
    if (!profile) {
        return NVAPI_INVALID_ARGUMENT;
    }
    // Enumeration indices are the storage indices. With two profiles, indices 0 and 1 give handles
    // and 2 ends the enumeration, and a profile's handle here equals the one FindProfileByName
    // returns for it.
    if (index >= target->db.profiles.size()) {
        return NVAPI_END_ENUMERATION;
    }
    *profile = makeProfileHandle(sessionId, index);
    return NVAPI_OK;
}

} // namespace nvsim
