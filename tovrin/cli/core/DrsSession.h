// Owner of the run's DRS session handle. The front end destroys the session
// explicitly after the command; if the command is left by an exception the
// destructor does it. abandon() is for the one path that ends the program
// without destroying the session.
#pragma once

#include <NvApiTypes.h>

namespace tovrin {

class DrsSession {
public:
    DrsSession() = default;
    DrsSession(const DrsSession&) = delete;
    DrsSession& operator=(const DrsSession&) = delete;
    ~DrsSession();

    // The handle's address, lent to start-up and to the commands.
    NvDRSSessionHandle* address() { return &handle_; }

    // Calls NvAPI_DRS_DestroySession once with whatever the handle holds.
    void destroy();
    void abandon() { owned_ = false; }

private:
    NvDRSSessionHandle handle_ = nullptr;
    bool owned_ = true;
};

} // namespace tovrin
