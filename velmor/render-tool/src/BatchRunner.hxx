// The main process of a run: hands the jobs to the worker pool in the
// book's order, turns what the pool tells into outcomes, and reports them
// (in input order on the terminal, as they finish in the JSON report); a
// stop signal ends it all cleanly.
#ifndef VELMOR_RENDER_BATCHRUNNER_HXX
#define VELMOR_RENDER_BATCHRUNNER_HXX

#include "JsonReport.hxx"
#include "OrderedReport.hxx"
#include "OutputPlan.hxx"
#include "ProcessSignals.hxx"
#include "WorkerPool.hxx"

#include <cstdio>

namespace velmor::render {

struct BatchOptions {
    PoolOptions pool;
    ProgressStyle progress = ProgressStyle::Lines;
    /// Inputs whose pictures are all up to date are not rendered.
    bool skipUpToDate = false;
};

/// Renders the plan's jobs in worker processes running body. A worker that
/// crashes or outlives the time limit costs its job only: the job is
/// reported as failed and a new worker takes the rest. Progress goes to out
/// and one-line errors to err, in the order of the plan whatever order the
/// jobs finish in; each outcome goes to report as it comes. A stop signal
/// ends the workers (a save in progress completes) and the run.
///
/// Returns an ExitStatus, or 128 + the signal when signals stopped the run.
int RunBatch(const OutputPlan& plan, const BatchOptions& options, const WorkerBody& body,
             JsonReport& report, StopSignals& signals, std::FILE* out, std::FILE* err);

} // namespace velmor::render

#endif
