#include "BatchRunner.hxx"

#include "DispatchOrder.hxx"
#include "ExitStatus.hxx"
#include "FileNames.hxx"
#include "JobRunner.hxx"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <list>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmor::render {

namespace {
using Clock = std::chrono::steady_clock;

/// A worker that does not end this long after SIGTERM is killed outright.
constexpr std::chrono::seconds theGraceAfterTerm{10};
/// How often a job past its time limit is looked at again while it saves.
constexpr std::chrono::milliseconds theSaveRecheck{100};

struct JobState {
    bool done = false;
    bool reported = false;
    JobOutcome outcome;
};

/// The main process's view of one worker.
struct Worker {
    WorkerProcess process;
    MessageReader reader;
    std::optional<std::uint32_t> job;
    JobPhase phase = JobPhase::Reading;
    std::uint32_t output = 0;
    std::optional<Clock::time_point> deadline;
    /// SIGTERM was sent: for the time limit, or because the run stops.
    bool timedOut = false;
    std::optional<Clock::time_point> killAt;
};

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

const char* PhaseActivity(JobPhase phase) {
    switch (phase) {
    case JobPhase::Reading:
        return "reading";
    case JobPhase::Rendering:
        return "rendering";
    case JobPhase::Saving:
        return "saving";
    }
    return "rendering";
}

class Batch {
public:
    Batch(const std::vector<RenderJob>& jobs, const BatchOptions& options, const WorkerBody& body,
          StopSignals& signals, std::FILE* out, std::FILE* err)
        : myJobs(jobs), myOptions(options), myBody(body), mySignals(signals), myOut(out),
          myErr(err), myStates(jobs.size()), myDispatchOrder(LargestFirst(jobs)) {}

    int Run() {
        while (!AllDone()) {
            if (const int sig = mySignals.Received()) {
                return Stop(sig);
            }
            if (!StartAndAssign()) {
                break;
            }
            Report(false);
            WaitAndHandle();
            CheckTimes();
        }
        EndWorkers();
        Report(true);
        if (const int sig = mySignals.Received()) {
            return Stop(sig);
        }
        return myFailures == 0 ? ExitSuccess : ExitRenderFailed;
    }

private:
    bool AllDone() const { return myFinished == myJobs.size(); }

    /// Gives every idle worker a job and starts workers while jobs wait;
    /// false when no worker can be started and none is left.
    bool StartAndAssign() {
        for (Worker& worker : myWorkers) {
            if (!worker.job && !worker.killAt && myNextDispatch < myJobs.size()) {
                Assign(worker);
            }
        }
        while (myNextDispatch < myJobs.size() && myWorkers.size() < myOptions.workers) {
            std::string error;
            std::optional<WorkerProcess> started = StartWorker(
                myBody, [this] { ForgetInChild(); }, error);
            if (!started) {
                if (!myWorkers.empty()) {
                    break; // the others carry on
                }
                PrintError("cannot start a worker process: " + error);
                for (; myNextDispatch < myJobs.size(); ++myNextDispatch) {
                    const std::size_t job = myDispatchOrder[myNextDispatch];
                    Finish(job, "cannot render \"" + ShownName(myJobs[job].input) +
                                    "\": no worker process");
                }
                return !myWorkers.empty();
            }
            Worker& worker = myWorkers.emplace_back();
            worker.process = std::move(*started);
            Assign(worker);
        }
        return true;
    }

    /// In a new worker: what belongs to the main process goes.
    void ForgetInChild() {
        mySignals.ForgetInChild();
        for (Worker& worker : myWorkers) {
            ::close(worker.process.jobs.Release());
            ::close(worker.process.results.Release());
            worker.process.process.Release();
        }
    }

    void Assign(Worker& worker) {
        const auto job = static_cast<std::uint32_t>(myDispatchOrder[myNextDispatch]);
        if (!SendJob(worker.process.jobs.Get(), job)) {
            return; // the worker is gone; its end is seen on its results
        }
        ++myNextDispatch;
        worker.job = job;
        worker.phase = JobPhase::Reading;
        worker.output = 0;
        worker.deadline.reset();
        if (myOptions.timeoutSeconds) {
            worker.deadline =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(*myOptions.timeoutSeconds));
        }
    }

    void WaitAndHandle() {
        std::vector<pollfd> fds;
        fds.push_back({mySignals.Fd(), POLLIN, 0});
        for (const Worker& worker : myWorkers) {
            fds.push_back({worker.process.results.Get(), POLLIN, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), PollTimeout());
        if (ready <= 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            char drained[64];
            while (::read(mySignals.Fd(), drained, sizeof drained) > 0) {
            }
        }
        auto worker = myWorkers.begin();
        for (std::size_t i = 1; i < fds.size(); ++i) {
            auto current = worker++;
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                ReadFrom(current);
            }
        }
    }

    /// Milliseconds until the next deadline, -1 for none.
    int PollTimeout() const {
        std::optional<Clock::time_point> next;
        const auto consider = [&next](Clock::time_point when) {
            next = next ? std::min(*next, when) : when;
        };
        for (const Worker& worker : myWorkers) {
            if (worker.killAt) {
                consider(*worker.killAt);
            } else if (worker.job && worker.deadline) {
                consider(std::max(*worker.deadline, worker.phase == JobPhase::Saving
                                                        ? Clock::now() + theSaveRecheck
                                                        : *worker.deadline));
            }
        }
        if (!next) {
            return -1;
        }
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(wait, 0, 60 * 1000));
    }

    void ReadFrom(std::list<Worker>::iterator worker) {
        const bool open = worker->reader.ReadFrom(worker->process.results.Get());
        while (std::optional<WorkerMessage> message = worker->reader.Next()) {
            Handle(*worker, *message);
        }
        if (worker->reader.Broken() && !worker->killAt) {
            ::kill(worker->process.process.Get(), SIGKILL);
            worker->killAt = Clock::now();
        }
        if (!open) {
            Ended(worker);
        }
    }

    void Handle(Worker& worker, const WorkerMessage& message) {
        if (!worker.job || message.job != *worker.job) {
            return;
        }
        if (message.kind == WorkerMessage::Kind::Phase) {
            worker.phase = message.phase;
            worker.output = message.output;
            return;
        }
        JobOutcome outcome;
        outcome.ok = message.ok;
        outcome.error = message.error;
        outcome.warnings = message.warnings;
        Finish(*worker.job, std::move(outcome));
        worker.job.reset();
    }

    /// The worker's reports have ended: so has the worker.
    void Ended(std::list<Worker>::iterator worker) {
        const pid_t pid = worker->process.process.Release();
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (worker->job && !myStopping) {
            const RenderJob& job = myJobs[*worker->job];
            const std::string prefix = FailurePrefix(job, worker->phase, worker->output);
            std::string reason;
            if (worker->timedOut) {
                reason = "not done within the time limit of " +
                         SecondsText(*myOptions.timeoutSeconds) + " s (--timeout)";
            } else {
                reason = std::string("the worker process ") +
                         (WIFSIGNALED(status) ? "crashed" : "ended") + " while " +
                         PhaseActivity(worker->phase) + " it (" + EndText(status) + ")";
            }
            Finish(*worker->job, prefix + reason);
        } else if (!worker->job && !myStopping && !worker->timedOut &&
                   !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            // Between jobs or at its end: nothing was lost, but something in
            // the worker failed (under a memory checker, say).
            PrintError("a worker process ended with " + EndText(status));
            ++myFailures;
        }
        myWorkers.erase(worker);
    }

    void CheckTimes() {
        const Clock::time_point now = Clock::now();
        for (Worker& worker : myWorkers) {
            if (worker.killAt) {
                if (now >= *worker.killAt) {
                    ::kill(worker.process.process.Get(), SIGKILL);
                    worker.killAt = now + theGraceAfterTerm;
                }
            } else if (worker.job && worker.deadline && now >= *worker.deadline &&
                       worker.phase != JobPhase::Saving) {
                // A picture being saved is never cut off; SIGTERM waits for
                // the end of a save anyway.
                ::kill(worker.process.process.Get(), SIGTERM);
                worker.timedOut = true;
                worker.killAt = now + theGraceAfterTerm;
            }
        }
    }

    /// Tells the workers there is nothing more to do and waits for their end.
    void EndWorkers() {
        const Clock::time_point now = Clock::now();
        for (Worker& worker : myWorkers) {
            worker.process.jobs.Reset();
            worker.killAt = now + theGraceAfterTerm;
        }
        while (!myWorkers.empty()) {
            if (mySignals.Received() && !myStopping) {
                return; // Stop() ends them
            }
            WaitAndHandle();
            CheckTimes();
        }
    }

    int Stop(int sig) {
        myStopping = true;
        const Clock::time_point now = Clock::now();
        for (Worker& worker : myWorkers) {
            ::kill(worker.process.process.Get(), SIGTERM);
            worker.killAt = now + theGraceAfterTerm;
        }
        while (!myWorkers.empty()) {
            WaitAndHandle();
            CheckTimes();
        }
        Report(true);
        std::size_t missing = 0;
        for (const JobState& state : myStates) {
            missing += state.done ? 0 : 1;
        }
        const char* name = ::strsignal(sig);
        std::fprintf(myErr, "velmor-render: stopped by %s", name != nullptr ? name : "a signal");
        if (missing > 0) {
            std::fprintf(myErr, "; %zu of %zu models not finished", missing, myJobs.size());
        }
        std::fprintf(myErr, "\n");
        std::fflush(myErr);
        return 128 + sig;
    }

    void Finish(std::size_t job, std::string error) {
        JobOutcome outcome;
        outcome.error = std::move(error);
        Finish(job, std::move(outcome));
    }

    void Finish(std::size_t job, JobOutcome outcome) {
        myStates[job].done = true;
        ++myFinished;
        myStates[job].outcome = std::move(outcome);
        if (!myStates[job].outcome.ok) {
            ++myFailures;
        }
    }

    /// Prints the finished jobs in input order; with all, also those after a
    /// job that has not finished.
    void Report(bool all) {
        for (std::size_t i = myNextToReport; i < myJobs.size(); ++i) {
            if (!myStates[i].done) {
                if (!all) {
                    break;
                }
                continue;
            }
            if (!myStates[i].reported) {
                Print(i);
            }
            if (i == myNextToReport) {
                ++myNextToReport;
            }
        }
        std::fflush(myOut);
        std::fflush(myErr);
    }

    void Print(std::size_t index) {
        JobState& state = myStates[index];
        state.reported = true;
        for (const std::string& warning : state.outcome.warnings) {
            std::fprintf(myErr, "velmor-render: warning: %s\n", warning.c_str());
        }
        if (!state.outcome.ok) {
            PrintError(state.outcome.error);
            return;
        }
        if (myOptions.quiet) {
            return;
        }
        const RenderJob& job = myJobs[index];
        std::string outputs;
        for (const std::string& output : job.outputs) {
            outputs += (outputs.empty() ? "" : ", ") + ShownName(output);
        }
        std::fprintf(myOut, "[%zu/%zu] %s -> %s\n", index + 1, myJobs.size(),
                     ShownName(job.input).c_str(), outputs.c_str());
    }

    void PrintError(const std::string& text) {
        std::fprintf(myErr, "velmor-render: error: %s\n", text.c_str());
    }

    const std::vector<RenderJob>& myJobs;
    const BatchOptions& myOptions;
    const WorkerBody& myBody;
    StopSignals& mySignals;
    std::FILE* myOut;
    std::FILE* myErr;
    std::vector<JobState> myStates;
    std::list<Worker> myWorkers;
    /// Jobs in the order workers get them; reports still follow input order.
    std::vector<std::size_t> myDispatchOrder;
    std::size_t myNextDispatch = 0;
    std::size_t myNextToReport = 0;
    std::size_t myFinished = 0;
    std::size_t myFailures = 0;
    bool myStopping = false;
};
} // namespace

int RunBatch(const std::vector<RenderJob>& jobs, const BatchOptions& options,
             const WorkerBody& body, StopSignals& signals, std::FILE* out, std::FILE* err) {
    return Batch(jobs, options, body, signals, out, err).Run();
}

} // namespace velmor::render
