/*
 * Keeps the main process's list of worker processes. Assign hands a job to an idle worker or forks
 * a new one. Wait polls the workers' result pipes together with a wake descriptor and turns their
 * reports and ends into PoolEvents; after each poll, the time and memory limits are enforced with
 * SIGTERM and then SIGKILL. Each Worker's job, phase and output follow its latest Phase message,
 * its deadline and killAt set the poll timeout, and ending keeps it out of Assign. Close and
 * Terminate only signal and mark workers; a worker is reaped later in Wait, once its results pipe
 * reports its end.
 */
#include "WorkerPool.hxx"

#include "WorkerMemory.hxx"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmor::render {

namespace {
/// A worker that does not end this long after SIGTERM is killed outright.
constexpr std::chrono::seconds theGraceAfterTerm{10};
/// How often a job past its time limit is looked at again while it saves.
constexpr std::chrono::milliseconds theSaveRecheck{100};
/// How often the memory of a busy worker is looked at under a memory limit.
constexpr std::chrono::milliseconds theMemoryRecheck{100};
} // namespace

WorkerPool::WorkerPool(WorkerBody body, PoolOptions options, std::function<void()> forgetInChild)
    : myBody(std::move(body)), myOptions(options), myForgetInChild(std::move(forgetInChild)) {}

// Destroying the list closes each remaining worker's pipes and, through ChildProcessTraits, sends
// SIGTERM to any pid not yet reaped and waits for it.
WorkerPool::~WorkerPool() = default;

WorkerPool::Assignment WorkerPool::Assign(std::uint32_t job, std::string& error) {
    for (Worker& worker : myWorkers) {
        if (!worker.job && !worker.ending && Send(worker, job)) {
            return Assignment::Given;
        }
    }
    // A pool configured with 0 workers still runs one.
    while (myWorkers.size() < std::max(1u, myOptions.workers)) {
        std::optional<WorkerProcess> started = StartWorker(
            myBody, [this] { ForgetInChild(); }, error);
        // If forking fails, Busy means existing workers can take the job later; NoWorker is
        // returned only when the list is empty.
        if (!started) {
            // The others carry on.
            return myWorkers.empty() ? Assignment::NoWorker : Assignment::Busy;
        }
        Worker& worker = myWorkers.emplace_back();
        worker.process = std::move(*started);
        // A new worker whose job pipe already fails stays in the list, marked ending, so its end
        // is reaped through its results while the loop may start another.
        if (Send(worker, job)) {
            return Assignment::Given;
        }
    }
    return Assignment::Busy;
}

bool WorkerPool::Send(Worker& worker, std::uint32_t job) {
    if (!SendJob(worker.process.jobs.Get(), job)) {
        // The worker is gone; its end is seen on its results.
        worker.ending = true;
        return false;
    }
    worker.job = job;
    worker.phase = JobPhase::Reading;
    worker.output = 0;
    worker.deadline.reset();
    // The limit may be fractional: 2.5 gives a deadline 2500 ms after the job was sent, counted
    // from sending rather than from when the worker starts on it.
    if (myOptions.timeoutSeconds) {
        worker.deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(*myOptions.timeoutSeconds));
    }
    return true;
}

void WorkerPool::ForgetInChild() {
    // Another worker's pipes kept open here would hide its end from the
    // main process.
    for (Worker& worker : myWorkers) {
        ::close(worker.process.jobs.Release());
        ::close(worker.process.results.Release());
        // Only ownership of the pid is dropped, with no SIGTERM or wait, since siblings are not
        // the child's to signal or reap.
        worker.process.process.Release();
    }
    myForgetInChild();
}

std::vector<PoolEvent> WorkerPool::Wait(int wakeFd) {
    std::vector<PoolEvent> events;
    std::vector<pollfd> fds;
    // Slot 0 is the wake descriptor, so fds[i] for i >= 1 pairs with the i-th worker in list
    // order.
    fds.push_back({wakeFd, POLLIN, 0});
    for (const Worker& worker : myWorkers) {
        fds.push_back({worker.process.results.Get(), POLLIN, 0});
    }
    // A timeout or an interrupted poll still reaches the time and memory checks below.
    if (::poll(fds.data(), fds.size(), PollTimeout()) > 0) {
        auto worker = myWorkers.begin();
        for (std::size_t i = 1; i < fds.size(); ++i) {
            // The iterator moves on before ReadFrom, because Ended may erase the current worker;
            // std::list leaves the other iterators valid.
            const auto current = worker++;
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                ReadFrom(current, events);
            }
        }
    }
    CheckTimes();
    CheckMemory();
    return events;
}

int WorkerPool::PollTimeout() const {
    std::optional<Clock::time_point> next;
    const auto consider = [&next](Clock::time_point when) {
        next = next ? std::min(*next, when) : when;
    };
    for (const Worker& worker : myWorkers) {
        // A worker already being ended wakes the pool when its SIGKILL is due, whatever its job
        // deadline.
        if (worker.killAt) {
            consider(*worker.killAt);
        } else if (worker.job && worker.deadline) {
            // While saving, a passed deadline is rechecked every 100 ms instead of making poll
            // return at once again and again.
            consider(std::max(*worker.deadline, worker.phase == JobPhase::Saving
                                                    ? Clock::now() + theSaveRecheck
                                                    : *worker.deadline));
        }
        if (worker.job && !worker.killAt && myOptions.memoryLimitBytes > 0) {
            consider(Clock::now() + theMemoryRecheck);
        }
    }
    // -1 makes poll block until a pipe or the wake descriptor is ready.
    if (!next) {
        return -1;
    }
    // Rounding up keeps poll from returning before the time is reached, e.g. 1.2 ms away gives 2;
    // a time already past gives 0, and waits are capped at a minute.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 60 * 1000));
}

void WorkerPool::ReadFrom(WorkerList::iterator worker, std::vector<PoolEvent>& events) {
    const bool open = worker->reader.ReadFrom(worker->process.results.Get());
    while (std::optional<WorkerMessage> message = worker->reader.Next()) {
        // A late message about an earlier job, or one arriving while no job is held, cannot change
        // the current job.
        if (!worker->job || message->job != *worker->job) {
            continue;
        }
        if (message->kind == WorkerMessage::Kind::Phase) {
            worker->phase = message->phase;
            worker->output = message->output;
            continue;
        }
        PoolEvent event;
        event.kind = PoolEvent::Kind::Finished;
        event.job = *worker->job;
        event.outcome = std::move(message->outcome);
        events.push_back(std::move(event));
        // From here the worker is idle and Assign may give it the next job.
        worker->job.reset();
    }
    // A malformed message breaks the reader; killAt set to now makes CheckTimes repeat SIGKILL
    // every grace period until the pipe closes.
    if (worker->reader.Broken() && !worker->killAt) {
        // Nothing more it says is trusted.
        ::kill(worker->process.process.Get(), SIGKILL);
        worker->killAt = Clock::now();
    }
    // End of file or a read error on the results pipe is taken as the worker's end.
    if (!open) {
        Ended(worker, events);
    }
}

void WorkerPool::Ended(WorkerList::iterator worker, std::vector<PoolEvent>& events) {
    // Release keeps the erased entry from sending SIGTERM to a pid that is reaped right here.
    const pid_t pid = worker->process.process.Release();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // After Terminate, a job cut short is reported neither as Lost nor as a failure.
    if (worker->job && !myTerminating) {
        PoolEvent event;
        event.kind = PoolEvent::Kind::Lost;
        event.job = *worker->job;
        event.phase = worker->phase;
        event.output = worker->output;
        event.timedOut = worker->timedOut;
        event.overMemory = worker->overMemory;
        event.waitStatus = status;
        events.push_back(std::move(event));
    } else if (!worker->job && !myTerminating && !worker->timedOut && !worker->overMemory &&
               !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        // Between jobs or at its end (under a memory checker, say).
        PoolEvent event;
        event.kind = PoolEvent::Kind::IdleWorkerFailed;
        event.waitStatus = status;
        events.push_back(std::move(event));
    }
    myWorkers.erase(worker);
}

void WorkerPool::CheckTimes() {
    const Clock::time_point now = Clock::now();
    for (Worker& worker : myWorkers) {
        if (worker.killAt) {
            if (now >= *worker.killAt) {
                ::kill(worker.process.process.Get(), SIGKILL);
                // SIGKILL is repeated every grace period until the worker's end is seen and it is
                // reaped.
                worker.killAt = now + theGraceAfterTerm;
            }
        } else if (worker.job && worker.deadline && now >= *worker.deadline &&
                   worker.phase != JobPhase::Saving) {
            // A picture being saved is never cut off; SIGTERM waits for the
            // end of a save anyway.
            EndForLimit(worker, worker.timedOut);
        }
    }
}

void WorkerPool::CheckMemory() {
    if (myOptions.memoryLimitBytes == 0) {
        return;
    }
    for (Worker& worker : myWorkers) {
        // Each Wait reads /proc for every busy worker; an unreadable file gives 0, which never
        // passes the limit.
        if (worker.job && !worker.killAt &&
            PrivateResidentBytes(worker.process.process.Get()) > myOptions.memoryLimitBytes) {
            EndForLimit(worker, worker.overMemory);
        }
    }
}

void WorkerPool::EndForLimit(Worker& worker, bool& reason) {
    // SIGTERM ends a worker at once, or right after a save under way.
    ::kill(worker.process.process.Get(), SIGTERM);
    reason = true;
    worker.ending = true;
    // If the worker is still there when the grace period ends, CheckTimes escalates to SIGKILL;
    // reason sets the flag that the Lost event carries.
    worker.killAt = Clock::now() + theGraceAfterTerm;
}

void WorkerPool::Close() {
    const Clock::time_point now = Clock::now();
    for (Worker& worker : myWorkers) {
        // Closing the job pipe makes the worker's ReceiveJob see end of file once its current job
        // is done, so ServeJobs returns 0.
        worker.process.jobs.Reset();
        worker.ending = true;
        // A worker already due for SIGKILL keeps its earlier time.
        if (!worker.killAt) {
            worker.killAt = now + theGraceAfterTerm;
        }
    }
}

void WorkerPool::Terminate() {
    // Ended reads this flag and then raises no Lost or IdleWorkerFailed events.
    myTerminating = true;
    const Clock::time_point now = Clock::now();
    for (Worker& worker : myWorkers) {
        ::kill(worker.process.process.Get(), SIGTERM);
        worker.ending = true;
        worker.killAt = now + theGraceAfterTerm;
    }
}

} // namespace velmor::render
