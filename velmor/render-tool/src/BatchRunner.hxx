// The main process of a run: hands the jobs to worker processes, watches
// their time and their health, and reports every job in input order.
#ifndef VELMOR_RENDER_BATCHRUNNER_HXX
#define VELMOR_RENDER_BATCHRUNNER_HXX

#include "OutputPlan.hxx"
#include "StopSignals.hxx"
#include "WorkerProcess.hxx"

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace velmor::render {

struct BatchOptions {
    /// Worker processes at most (each holds one model at a time).
    unsigned workers = 1;
    /// Seconds a job may take; none for no limit.
    std::optional<double> timeoutSeconds;
    /// No progress lines.
    bool quiet = false;
};

/// Renders jobs in at most options.workers worker processes running body,
/// one job per worker at a time. A worker that crashes or outlives the time
/// limit costs its job only: the job is reported as failed and a new worker
/// takes the rest. Progress lines go to out and one-line errors to err, in
/// the order of jobs whatever order they finish in. A stop signal ends the
/// workers (a save in progress completes) and the run.
///
/// Returns an ExitStatus, or 128 + the signal when signals stopped the run.
int RunBatch(const std::vector<RenderJob>& jobs, const BatchOptions& options,
             const WorkerBody& body, StopSignals& signals, std::FILE* out, std::FILE* err);

} // namespace velmor::render

#endif
