// Entry checks shared by the DRS calls, in the order a real driver makes
// them: the call's bookkeeping, the session, the profile, then the pointers
// the caller must pass. A function states only the checks that are its own.
#pragma once

#include "DriverState.h"

#include <cstdint>
#include <initializer_list>

namespace nvsim {

// A call on one session.
class SessionCall {
public:
    SessionCall(uint32_t interfaceId, NvDRSSessionHandle handle,
                std::initializer_list<const void*> required = {});
    NvAPI_Status status() const { return status_; }
    DriverState& state() { return scope_.state(); }
    Database& db() { return session_->db; }
    uint32_t sessionId() const { return sessionId_; }

private:
    CallScope scope_;
    NvAPI_Status status_ = NVAPI_OK;
    Session* session_ = nullptr;
    uint32_t sessionId_ = 0;
};

// A call on one profile of a session.
class ProfileCall {
public:
    ProfileCall(uint32_t interfaceId, NvDRSSessionHandle session, NvDRSProfileHandle profile,
                std::initializer_list<const void*> required = {});
    NvAPI_Status status() const { return status_; }
    Database& db() { return session_.db(); }
    Profile& profile() { return db().profiles[index_]; }

private:
    SessionCall session_;
    NvAPI_Status status_ = NVAPI_OK;
    size_t index_ = 0;
};

// NVAPI_INVALID_ARGUMENT when any pointer is null.
NvAPI_Status requirePointers(std::initializer_list<const void*> required);

} // namespace nvsim
