/*
 * Reads and resets this process's peak resident memory through Linux /proc files, in bytes; 0
 * means the file or its line could not be read.
 */
#include "ProcessMemory.hxx"

#include "OwnedFile.hxx"

#include <cstdio>

namespace velmor::render {

void ResetPeakMemory() {
    // Linux: "5" resets the peak resident set size (VmHWM) to the current one.
    if (const OwnedFile refs(std::fopen("/proc/self/clear_refs", "w")); refs) {
        std::fputs("5", refs.Get());
    }
}

std::uint64_t PeakMemoryBytes() {
    const OwnedFile status(std::fopen("/proc/self/status", "r"));
    if (!status) {
        return 0;
    }
    char line[256];
    while (std::fgets(line, sizeof line, status.Get()) != nullptr) {
        unsigned long long kilobytes = 0;
        // Lines other than VmHWM fail the match; 2048 kB gives 2097152 bytes.
        if (std::sscanf(line, "VmHWM: %llu kB", &kilobytes) == 1) {
            return static_cast<std::uint64_t>(kilobytes) * 1024;
        }
    }
    return 0;
}

} // namespace velmor::render
