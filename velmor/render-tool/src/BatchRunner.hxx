// The main process of a run: hands the jobs to the worker pool in the
// book's order, turns what the pool tells into outcomes, and reports them in
// input order; a stop signal ends it all cleanly.
#ifndef VELMOR_RENDER_BATCHRUNNER_HXX
#define VELMOR_RENDER_BATCHRUNNER_HXX

#include "OutputPlan.hxx"
#include "ProcessSignals.hxx"
#include "WorkerPool.hxx"

#include <cstdio>
#include <vector>

namespace velmor::render {

struct BatchOptions {
    PoolOptions pool;
    /// No progress lines.
    bool quiet = false;
};

/// Renders jobs in worker processes running body. A worker that crashes or
/// outlives the time limit costs its job only: the job is reported as failed
/// and a new worker takes the rest. Progress lines go to out and one-line
/// errors to err, in the order of jobs whatever order they finish in. A
/// stop signal ends the workers (a save in progress completes) and the run.
///
/// Returns an ExitStatus, or 128 + the signal when signals stopped the run.
int RunBatch(const std::vector<RenderJob>& jobs, const BatchOptions& options,
             const WorkerBody& body, StopSignals& signals, std::FILE* out, std::FILE* err);

} // namespace velmor::render

#endif
