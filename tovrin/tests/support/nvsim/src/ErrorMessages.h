// Readable text for every status, as the driver's error-message call gives it.
#pragma once

#include <cstdint>
#include <string>

namespace nvsim {

// Fits the driver's 64-character buffer (63 characters at most).
std::string errorMessage(int32_t status);

} // namespace nvsim
