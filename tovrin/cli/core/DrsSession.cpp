/*
 * Destroys the owned DRS session at most once; destroy drops ownership first, so a later
 * destructor does nothing.
 */
#include "DrsSession.h"

#include <NvApi.h>

namespace tovrin {

DrsSession::~DrsSession() {
    if (owned_) {
        destroy();
    }
}

void DrsSession::destroy() {
    if (!owned_) {
        return;
    }
    owned_ = false;
    NvAPI_DRS_DestroySession(handle_);
    handle_ = nullptr;
}

} // namespace tovrin
