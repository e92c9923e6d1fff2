// This process's own memory, as the system counts it: what a worker tells
// about the jobs it runs.
#ifndef VELMOR_RENDER_PROCESSMEMORY_HXX
#define VELMOR_RENDER_PROCESSMEMORY_HXX

#include <cstdint>

namespace velmor::render {

/// Starts counting the peak of this process's resident memory afresh, from
/// what it holds now (so each job of a worker gets its own peak).
void ResetPeakMemory();

/// The most resident memory this process held since it started or since
/// ResetPeakMemory, in bytes; 0 when the system does not tell.
std::uint64_t PeakMemoryBytes();

} // namespace velmor::render

#endif
