#pragma once

#include <cstdint>

namespace velmor::internal {

/// Memory this process may still take: the system's available memory (what
/// the kernel reports as MemAvailable), or less when an address-space
/// limit leaves less; the largest value when neither is known.
std::uint64_t AvailableMemoryBytes();

} // namespace velmor::internal
