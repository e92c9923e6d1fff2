/*
 * Sets up the worker's side of the memory limit: a new-handler that flags refused allocations,
 * plus an RLIMIT_DATA cap on the data segment. The flag can be queried and reset. The main process
 * also gets a default limit per worker and a /proc reading of a worker's private resident memory.
 */
#include "WorkerMemory.hxx"

#include "OwnedFile.hxx"

#include <atomic>
#include <cstdio>
#include <new>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELMOR_RENDER_SANITIZED_ADDRESSES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMOR_RENDER_SANITIZED_ADDRESSES 1
#endif
#endif

namespace velmor::render {

namespace {
// Set by the allocation failure handler, which can reach nothing else.
std::atomic<bool> theRefused{false};

void OnRefusedAllocation() {
    // Set before throwing, so a refusal is known even when the bad_alloc is caught and turned into
    // some other job failure.
    theRefused = true;
    throw std::bad_alloc();
}
} // namespace

void LimitWorkerMemory(std::uint64_t bytes) {
    std::set_new_handler(&OnRefusedAllocation);
#if !defined(VELMOR_RENDER_SANITIZED_ADDRESSES)
    // AddressSanitizer's shadow memory alone is larger than any limit: the
    // main process's watch is the guard there.
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    ::setrlimit(RLIMIT_DATA, &limit);
#else
    (void)bytes;
#endif
}

bool AllocationRefused() {
    return theRefused;
}

void ForgetRefusedAllocation() {
    theRefused = false;
}

std::uint64_t DefaultWorkerMemoryLimit(unsigned workers) {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // For example, 16 GiB of memory shared by 4 workers gives 4 GiB each; 0 workers is treated as
    // 1 so nothing divides by zero.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) /
           (workers > 0 ? workers : 1);
}

std::uint64_t PrivateResidentBytes(int pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/statm";
    const OwnedFile statm(std::fopen(path.c_str(), "r"));
    unsigned long long size = 0;
    unsigned long long resident = 0;
    unsigned long long shared = 0;
    // A shared count above the resident count would underflow the subtraction, so it is treated
    // like an unreadable file.
    if (!statm || std::fscanf(statm.Get(), "%llu %llu %llu", &size, &resident, &shared) != 3 ||
        shared > resident) {
        return 0;
    }
    // statm counts pages: resident 50000 and shared 10000 with 4096-byte pages give 163840000
    // bytes.
    return (resident - shared) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace velmor::render
