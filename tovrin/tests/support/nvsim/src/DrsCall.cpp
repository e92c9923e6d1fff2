/*
 * Runs the layered entry checks for DRS calls. A SessionCall wraps a CallScope, so the lock and
 * bookkeeping come first, then the session handle, then the required pointers. A ProfileCall wraps
 * a SessionCall given no pointers, checks the profile handle against that session, and only then
 * checks its own pointers. The first failing step sets status(), and the later steps are skipped.
 */
#include "DrsCall.h"

#include <algorithm>

namespace nvsim {

// An empty list passes.
NvAPI_Status requirePointers(std::initializer_list<const void*> required) {
    const bool anyNull =
        std::any_of(required.begin(), required.end(), [](const void* p) { return !p; });
    return anyNull ? NVAPI_INVALID_ARGUMENT : NVAPI_OK;
}

SessionCall::SessionCall(uint32_t interfaceId, NvDRSSessionHandle handle,
                         std::initializer_list<const void*> required)
    : scope_(interfaceId) {
    status_ = scope_.status();
    if (status_ != NVAPI_OK) {
        return;
    }
    session_ = findSession(scope_.state(), handle, &sessionId_);
    if (!session_) {
        status_ = NVAPI_INVALID_HANDLE;
        return;
    }
    status_ = requirePointers(required);
}

ProfileCall::ProfileCall(uint32_t interfaceId, NvDRSSessionHandle session,
                         NvDRSProfileHandle profile, std::initializer_list<const void*> required)
    : session_(interfaceId, session) {
    status_ = session_.status();
    if (status_ != NVAPI_OK) {
        return;
    }
    const auto index = profileIndex(session_.state(), session, profile);
    if (!index) {
        status_ = NVAPI_INVALID_HANDLE;
        return;
    }
    index_ = *index;
    status_ = requirePointers(required);
}

} // namespace nvsim
