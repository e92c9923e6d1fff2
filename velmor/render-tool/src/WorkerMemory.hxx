// The memory a worker process may take: a model that needs more fails
// alone, with that reason, instead of taking the machine with it.
//
// Two guards. In the worker, allocations past the limit fail (the data
// segment is limited, and a failed allocation is remembered, so that the
// failure of the job it causes is told as what it is). In the main process,
// the pool ends a worker whose private resident memory passes the limit
// (see WorkerPool): that catches what the first cannot see, and is the only
// guard in builds whose sanitizers reserve the address space for
// themselves.
#ifndef VELMOR_RENDER_WORKERMEMORY_HXX
#define VELMOR_RENDER_WORKERMEMORY_HXX

#include <cstdint>

namespace velmor::render {

/// Limits this (worker) process's allocations to bytes and starts
/// remembering refused ones. A process-wide setting, made once by a worker.
void LimitWorkerMemory(std::uint64_t bytes);

/// True when an allocation was refused since the last ForgetRefusedAllocation.
bool AllocationRefused();
void ForgetRefusedAllocation();

/// The default limit of one worker: the machine's memory shared by the
/// workers that run at once, in bytes (0 when the machine does not tell).
std::uint64_t DefaultWorkerMemoryLimit(unsigned workers);

/// The private memory (resident, not a mapped file) of process pid, in
/// bytes; 0 when it cannot be read.
std::uint64_t PrivateResidentBytes(int pid);

} // namespace velmor::render

#endif
