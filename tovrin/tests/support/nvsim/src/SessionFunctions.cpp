// Sessions: create, destroy, load from and save to the database file.
#include "DriverFunctions.h"

#include "DatabaseJson.h"
#include "DriverState.h"
#include "FileStore.h"
#include "SampleDatabase.h"

#include <NvApiInterfaceIds.h>

namespace nvsim {

NvAPI_Status sim_DRS_CreateSession(NvDRSSessionHandle* session) {
    // Each function starts with a CallScope for its interface id and returns that status unchanged
    // when it is not NVAPI_OK.
    CallScope call(nvapi_id::DRS_CreateSession);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    if (!session) {
        return NVAPI_INVALID_ARGUMENT;
    }
    auto& state = call.state();
    // Ids come from a counter that only rises until resetForTests, so a destroyed session's id is
    // not handed out again before then; the new session starts default-constructed.
    const uint32_t id = state.nextSessionId++;
    state.sessions[id] = Session{};
    *session = makeSessionHandle(id);
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_DestroySession(NvDRSSessionHandle session) {
    CallScope call(nvapi_id::DRS_DestroySession);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    uint32_t id = 0;
    if (!findSession(call.state(), session, &id)) {
        return NVAPI_INVALID_HANDLE;
    }
    call.state().sessions.erase(id);
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_LoadSettings(NvDRSSessionHandle session) {
    CallScope call(nvapi_id::DRS_LoadSettings);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    Session* target = findSession(call.state(), session);
    if (!target) {
        return NVAPI_INVALID_HANDLE;
    }
    const auto& path = call.state().config.databasePath;
    // The old database is dropped before anything is read, so a failed load leaves the session
    // empty and unloaded, and SaveSettings then refuses it instead of writing an empty database.
    target->loaded = false;
    target->db = Database{};
    // With no databasePath configured, the session gets the generated sample, marked read-only and
    // with no file path.
    if (!path) {
        target->db = makeSampleDatabase();
        target->readOnly = true;
        target->path.clear();
        target->loaded = true;
        return NVAPI_OK;
    }
    std::string error;
    const auto text = readWholeFile(*path, error);
    if (!text) {
        diagnose("cannot load settings database '" + *path + "': " + error);
        return NVAPI_ERROR;
    }
    auto parsed = parseDatabase(*text);
    // parseDatabase yields either a Database or an error message, and the message case is tested
    // first.
    if (auto* message = std::get_if<std::string>(&parsed)) {
        diagnose("settings database '" + *path + "' is malformed: " + *message);
        return NVAPI_ERROR;
    }
    target->db = std::move(std::get<Database>(parsed));
    target->readOnly = false;
    target->path = *path;
    target->loaded = true;
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_SaveSettings(NvDRSSessionHandle session) {
    CallScope call(nvapi_id::DRS_SaveSettings);
    if (call.status() != NVAPI_OK) {
        return call.status();
    }
    Session* target = findSession(call.state(), session);
    if (!target) {
        return NVAPI_INVALID_HANDLE;
    }
    if (!target->loaded) {
        // Saving a session that holds nothing would wipe the stored database.
        diagnose("refusing to save: no settings were loaded into this session");
        return NVAPI_ERROR;
    }
    // This is checked after loaded, so a session that failed to load reports NVAPI_ERROR even when
    // readOnly is set.
    if (target->readOnly) {
        diagnose("the bundled sample database is read-only; set NVSIM_DB to a writable copy");
        return NVAPI_INVALID_USER_PRIVILEGE;
    }
    const auto result = replaceFileAtomically(target->path, serializeDatabase(target->db));
    if (!result.ok) {
        diagnose("cannot save settings database '" + target->path + "': " + result.error);
        // A failed write whose result is marked readOnly maps to NVAPI_INVALID_USER_PRIVILEGE; any
        // other write failure gives NVAPI_ERROR.
        return result.readOnly ? NVAPI_INVALID_USER_PRIVILEGE : NVAPI_ERROR;
    }
    return NVAPI_OK;
}

} // namespace nvsim
