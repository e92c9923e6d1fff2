/*
 * Estimates the memory still open to the process as the smaller of the system's MemAvailable and
 * what RLIMIT_AS leaves beyond the current VmSize. An unknown figure counts as the largest value,
 * so it never wins the min.
 */
#include "SystemMemory.hxx"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace velmor::internal {

namespace {

/// MemAvailable of /proc/meminfo, or the largest value.
std::uint64_t SystemAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        if (fields >> name >> kilobytes && name == "MemAvailable:") {
            // /proc reports kibibytes, so the value is scaled to bytes.
            return kilobytes * 1024;
        }
    }
    // A missing file or a missing field lands here.
    return std::numeric_limits<std::uint64_t>::max();
}

/// What an address-space limit leaves, or the largest value.
std::uint64_t AddressSpaceLeft() {
#if defined(__linux__)
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        if (fields >> name >> kilobytes && name == "VmSize:") {
            const std::uint64_t used = kilobytes * 1024;
            // This clamps to 0 when VmSize already exceeds the limit, since the unsigned
            // subtraction would otherwise wrap.
            return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
        }
    }
    // When the limit is set but VmSize cannot be read, the whole limit counts as available.
    return limit.rlim_cur;
#else
    return std::numeric_limits<std::uint64_t>::max();
#endif
}

} // namespace

std::uint64_t AvailableMemoryBytes() {
    return std::min(SystemAvailable(), AddressSpaceLeft());
}

} // namespace velmor::internal
