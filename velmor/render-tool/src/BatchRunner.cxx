/*
 * Runs a batch in the main process: one Batch owns the job book (holding the jobs in
 * largest-input-first order), the ordered terminal report and the worker pool, and its Run loop
 * alternates dispatching, printing what is ready and waiting on pool events. Every way a job ends
 * goes through Finish, which times it, writes the JSON line, sets the book's state and queues the
 * terminal text. A stop signal seen at any check goes to Stop instead.
 */
#include "BatchRunner.hxx"

#include "DispatchOrder.hxx"
#include "ExitStatus.hxx"
#include "FileNames.hxx"
#include "JobBook.hxx"
#include "JobRunner.hxx"
#include "Messages.hxx"
#include "OrderedReport.hxx"
#include "UpToDate.hxx"

#include <chrono>
#include <unordered_map>

namespace velmor::render {

namespace {
using Clock = std::chrono::steady_clock;

class Batch {
public:
    // myBook must stay declared before myReport, which is built from it, because members are
    // initialised in declaration order.
    Batch(const OutputPlan& plan, const BatchOptions& options, const WorkerBody& body,
          JsonReport& json, StopSignals& signals, std::FILE* out, std::FILE* err)
        : myPlan(plan), myOptions(options), myJson(json), mySignals(signals), myErr(err),
          myBook(LargestFirst(plan)), myReport(plan, myBook, options.progress, out, err),
          myPool(body, options.pool, [&signals] { signals.ForgetInChild(); }) {}

    // Wait is skipped once every job is finished, since no event is then needed to make progress.
    // After Close, the pool is waited on until it is empty. The signal check after PrintAll means
    // a late signal still yields 128 + sig. Idle-worker failures counted in the book also make the
    // result ExitRenderFailed.
    int Run() {
        while (!myBook.AllFinished()) {
            if (const int sig = mySignals.Received()) {
                return Stop(sig);
            }
            Dispatch();
            myReport.PrintReady();
            if (!myBook.AllFinished()) {
                Wait();
            }
        }
        myPool.Close();
        while (!myPool.Empty()) {
            if (const int sig = mySignals.Received()) {
                return Stop(sig);
            }
            Wait();
        }
        myReport.PrintAll();
        if (const int sig = mySignals.Received()) {
            return Stop(sig);
        }
        return myBook.Failures() == 0 ? ExitSuccess : ExitRenderFailed;
    }

private:
    /// Hands waiting jobs to the pool while it takes them.
    void Dispatch() {
        while (const std::optional<std::size_t> job = myBook.NextWaiting()) {
            // A skipped job still passes through Start and Finish, so the book, the timing map and
            // both reports treat it like any other job.
            if (myOptions.skipUpToDate && IsUpToDate(myPlan.Job(*job))) {
                myBook.Start(*job);
                myStarted.emplace(*job, Clock::now());
                JobOutcome skipped;
                skipped.skipped = true;
                Finish(*job, std::move(skipped));
                continue;
            }
            std::string error;
            switch (myPool.Assign(static_cast<std::uint32_t>(*job), error)) {
            case WorkerPool::Assignment::Given:
                myBook.Start(*job);
                myStarted.emplace(*job, Clock::now());
                continue;
            // Busy returns without starting this job in the book, which ends dispatching until a
            // later pass of Run.
            case WorkerPool::Assignment::Busy:
                return;
            // Without a worker nothing else can run, so one error line is printed and then every
            // job still waiting is failed, which lets the book reach AllFinished.
            case WorkerPool::Assignment::NoWorker:
                myReport.PrintError(Sentence(Failure{Action::StartWorker, std::string(), error}));
                FailEveryWaitingJob();
                return;
            }
        }
    }

    void FailEveryWaitingJob() {
        while (const std::optional<std::size_t> job = myBook.NextWaiting()) {
            myBook.Start(*job);
            myStarted.emplace(*job, Clock::now());
            JobOutcome outcome;
            outcome.failures.push_back(
                Failure{Action::Render, ShownName(myPlan.Input(*job)), NoWorkerReason()});
            Finish(*job, std::move(outcome));
        }
    }

    void Wait() {
        for (PoolEvent& event : myPool.Wait(mySignals.Fd())) {
            Handle(event);
        }
        mySignals.Drain();
    }

    void Handle(PoolEvent& event) {
        switch (event.kind) {
        case PoolEvent::Kind::Finished:
            Finish(event.job, std::move(event.outcome));
            return;
        case PoolEvent::Kind::Lost: {
            Failure failure = FailureOf(myPlan.Job(event.job), event.phase, event.output);
            // The reasons rank in this order: time limit, then memory limit, then how the worker
            // ended.
            failure.reason = event.timedOut     ? TimeLimitReason(*myOptions.pool.timeoutSeconds)
                             : event.overMemory ? MemoryReason(myOptions.pool.memoryLimitBytes)
                                                : WorkerEndReason(event.waitStatus, event.phase);
            JobOutcome outcome;
            outcome.failures.push_back(std::move(failure));
            Finish(event.job, std::move(outcome));
            return;
        }
        // This failure is not tied to a job, so it is only counted, yet it still turns the exit
        // status into ExitRenderFailed.
        case PoolEvent::Kind::IdleWorkerFailed:
            myReport.PrintError(IdleWorkerEndSentence(event.waitStatus));
            myBook.CountFailure();
            return;
        }
    }

    void Finish(std::size_t job, JobOutcome outcome) {
        if (const auto started = myStarted.find(job); started != myStarted.end()) {
            outcome.seconds = std::chrono::duration<double>(Clock::now() - started->second).count();
            myStarted.erase(started);
        }
        myJson.Write(myPlan.Job(job), outcome);
        // A failing outcome is Failed even if it is marked skipped; otherwise skipped wins over
        // rendered.
        myBook.Finish(job, !outcome.Ok()     ? JobBook::State::Failed
                           : outcome.skipped ? JobBook::State::Skipped
                                             : JobBook::State::Rendered);
        myReport.Add(job, std::move(outcome));
    }

    // The pool is drained after Terminate so no worker is left running; the note reports the
    // unfinished count out of the book's size.
    int Stop(int sig) {
        myPool.Terminate();
        while (!myPool.Empty()) {
            Wait();
        }
        myReport.PrintAll();
        PrintNote(myErr, StoppedSentence(sig, myBook.Unfinished(), myBook.Size()));
        std::fflush(myErr);
        return 128 + sig;
    }

    const OutputPlan& myPlan;
    const BatchOptions& myOptions;
    JsonReport& myJson;
    StopSignals& mySignals;
    std::FILE* myErr;
    JobBook myBook;
    OrderedReport myReport;
    WorkerPool myPool;
    /// When each job under way was handed out.
    std::unordered_map<std::size_t, Clock::time_point> myStarted;
};
} // namespace

int RunBatch(const OutputPlan& plan, const BatchOptions& options, const WorkerBody& body,
             JsonReport& report, StopSignals& signals, std::FILE* out, std::FILE* err) {
    return Batch(plan, options, body, report, signals, out, err).Run();
}

} // namespace velmor::render
