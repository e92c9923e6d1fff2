// The worker processes of a run: started as jobs wait, given one job at a
// time, watched for their reports, their time and their end, and reaped.
#ifndef VELMOR_RENDER_WORKERPOOL_HXX
#define VELMOR_RENDER_WORKERPOOL_HXX

#include "JobOutcome.hxx"
#include "WorkerProcess.hxx"
#include "WorkerProtocol.hxx"

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace velmor::render {

struct PoolOptions {
    /// Worker processes at most (each holds one job at a time).
    unsigned workers = 1;
    /// Seconds a job may take; none for no limit. A save under way is never
    /// cut off.
    std::optional<double> timeoutSeconds;
    /// Private resident memory a worker may hold, in bytes; 0 for no limit.
    std::uint64_t memoryLimitBytes = 0;
};

/// What became of a job, or of a worker between jobs, while the pool waited.
struct PoolEvent {
    enum class Kind {
        /// The worker reported the job's outcome.
        Finished,
        /// The worker ended (crashed, or was ended for the time limit)
        /// before it reported the job: how far it had come and why.
        Lost,
        /// A worker without a job ended badly: nothing was lost, but
        /// something in it failed.
        IdleWorkerFailed,
    };
    Kind kind = Kind::Finished;
    std::uint32_t job = 0;
    /// Finished: the worker's report.
    JobOutcome outcome;
    /// Lost: the phase the job was in (with the picture's index when saving).
    JobPhase phase = JobPhase::Reading;
    std::uint32_t output = 0;
    /// Lost: ended for the time limit rather than by itself.
    bool timedOut = false;
    /// Lost: ended because it held more memory than the limit.
    bool overMemory = false;
    /// Lost, IdleWorkerFailed: how the process ended (waitpid status).
    int waitStatus = 0;
};

class WorkerPool {
public:
    /// Workers run body; forgetInChild runs first in each new worker and
    /// closes what of the caller's the worker must not keep.
    WorkerPool(WorkerBody body, PoolOptions options, std::function<void()> forgetInChild);
    /// Workers still running are ended (SIGTERM) and reaped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    enum class Assignment {
        Given,
        /// Every worker has a job and no more may be started.
        Busy,
        /// No worker runs and none could be started (why in error).
        NoWorker,
    };
    /// Gives job to an idle worker, starting one while fewer than
    /// options.workers run.
    Assignment Assign(std::uint32_t job, std::string& error);

    /// Waits until a worker reports or ends, a time limit passes, or wakeFd
    /// becomes readable (the caller drains it), and says what happened.
    std::vector<PoolEvent> Wait(int wakeFd);

    /// No more jobs: each worker ends once its job is done; one still there
    /// a grace period later is killed.
    void Close();
    /// Ends every worker now (SIGTERM: a save under way completes first).
    /// Their jobs end without Lost events; reports already sent still come.
    void Terminate();

    /// True when no worker process is left.
    bool Empty() const { return myWorkers.empty(); }

private:
    using Clock = std::chrono::steady_clock;

    /// The pool's view of one worker.
    struct Worker {
        WorkerProcess process;
        MessageReader reader;
        std::optional<std::uint32_t> job;
        JobPhase phase = JobPhase::Reading;
        std::uint32_t output = 0;
        std::optional<Clock::time_point> deadline;
        /// SIGTERM was sent for the time limit.
        bool timedOut = false;
        /// SIGTERM was sent for the memory limit.
        bool overMemory = false;
        /// Asked to end (closed, terminated, or refused a job): no more jobs.
        bool ending = false;
        /// When SIGKILL is (again) due.
        std::optional<Clock::time_point> killAt;
    };
    using WorkerList = std::list<Worker>;

    bool Send(Worker& worker, std::uint32_t job);
    void ForgetInChild();
    int PollTimeout() const;
    void ReadFrom(WorkerList::iterator worker, std::vector<PoolEvent>& events);
    void Ended(WorkerList::iterator worker, std::vector<PoolEvent>& events);
    void CheckTimes();
    void CheckMemory();
    void EndForLimit(Worker& worker, bool& reason);

    WorkerBody myBody;
    PoolOptions myOptions;
    std::function<void()> myForgetInChild;
    WorkerList myWorkers;
    bool myTerminating = false;
};

} // namespace velmor::render

#endif
