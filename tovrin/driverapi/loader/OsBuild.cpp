/*
 * Reads the Windows build number from the registry once and caches it for the process, so later
 * IsOsBuildAtLeast calls compare against the stored value.
 */
#include "OsBuild.h"

#include "RegistryRead.h"

#include <atomic>

namespace driverapi {

std::atomic<uint32_t> cachedOsBuild{0};

namespace {

uint32_t readBuildNumber() {
    uint32_t type = kRegNone;
    LocalBlock<uint8_t> data;
    uint32_t status =
        ReadKeyValueData(hkeyLocalMachine(), u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                         u"CurrentBuildNumber", type, data);
    if (status != kErrorSuccess || type != kRegSz || !data)
        return 0;
    uint32_t value = 0;
    // The slack bytes guarantee a terminator.
    for (auto* c = reinterpret_cast<const char16_t*>(data.get()); *c != u'\0'; ++c) {
        // Any non-digit, such as a sign or a space, makes the whole value unreadable, which reads
        // as 0.
        if (*c < u'0' || *c > u'9')
            return 0;
        value = value * 10 + static_cast<uint32_t>(*c - u'0');
    }
    return value;
}
} // namespace

bool IsOsBuildAtLeast(uint32_t build) {
    uint32_t cached = cachedOsBuild.load(std::memory_order_acquire);
    if (cached == 0) {
        // Published only once the whole string has been read.
        cached = readBuildNumber();
        // Zero is never stored, so a failed read is retried; concurrent first callers may each
        // read the registry.
        if (cached != 0)
            cachedOsBuild.store(cached, std::memory_order_release);
    }
    return cached >= build;
}

} // namespace driverapi
