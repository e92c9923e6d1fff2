// The per-thread last-error value that carries every failure reason of the
// loader and the module lookup.
#pragma once

#include "platform/Platform.h"

namespace driverapi {

inline uint32_t lastError() {
    return currentPlatform().getLastError();
}
inline void setLastError(uint32_t code) {
    currentPlatform().setLastError(code);
}

} // namespace driverapi
