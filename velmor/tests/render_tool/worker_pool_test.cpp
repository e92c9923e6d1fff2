// The worker pool with bodies that behave well or badly on purpose: every
// job ends in one event (its report, or why it was lost), a bad job costs
// only itself, and a worker that fails between jobs is told apart.
#include "WorkerPool.hxx"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <ostream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace velmor::render;

namespace {

/// What a test worker does with a job.
enum class Act {
    // Sends its result as usual.
    Report,
    // Aborts after the phase message, so the pool sees the worker end by SIGABRT.
    Crash,
    // Sleeps for ever after the phase message; only the pool's time limit or termination ends it.
    Hang,
    // Writes a message that cannot be parsed, then sleeps, so the pool itself has to end the
    // worker.
    Garble,
};

/// What the pool says became of a job.
struct Expected {
    PoolEvent::Kind kind = PoolEvent::Kind::Finished;
    // Lost only: whether the pool ended the worker because the job ran past the time limit.
    bool timedOut = false;
    /// Lost: the signal that ended the worker.
    int signal = 0;
};

// One case: pool size, optional time limit in seconds, what each job does and how each job should
// end; a job's number is its index into both jobs and expected.
struct PoolRow {
    const char* name;
    unsigned workers;
    std::optional<double> timeout;
    std::vector<Act> jobs;
    std::vector<Expected> expected;
    /// Workers end with this status once their job pipe closes.
    int statusAtEnd = 0;
    // IdleWorkerFailed events the pool should report; the WorkerThatFailsBetweenJobs case expects
    // one from its single worker ending with status 3.
    std::size_t idleFailures = 0;
};

void PrintTo(const PoolRow& row, std::ostream* os) {
    *os << row.name;
}

// Worker body that the pool runs with a job pipe and a result pipe. For each job number received,
// it first reports the Rendering phase and then does what acts says. When ReceiveJob yields
// nothing, it returns statusAtEnd.
int Serve(const std::vector<Act>& acts, int statusAtEnd, int jobFd, int resultFd) {
    while (const std::optional<std::uint32_t> job = ReceiveJob(jobFd)) {
        WorkerMessage phase;
        phase.kind = WorkerMessage::Kind::Phase;
        phase.job = *job;
        // The phase goes out before the act, so a job that is lost still carries Rendering, which
        // the test checks for Lost events.
        phase.phase = JobPhase::Rendering;
        SendMessage(resultFd, phase);
        // at() throws on a job number outside the table instead of reading past its end.
        switch (acts.at(*job)) {
        case Act::Report:
            break;
        case Act::Crash:
            std::abort();
        case Act::Hang:
            for (;;) {
                ::pause();
            }
        case Act::Garble: {
            // A whole message of one byte, of no kind there is.
            const char garbage[] = {1, 0, 0, 0, 9};
            // The write's result is ignored; the worker then waits for the pool to kill it.
            [[maybe_unused]] const ssize_t written = ::write(resultFd, garbage, sizeof garbage);
            for (;;) {
                ::pause();
            }
        }
        }
        WorkerMessage result;
        result.kind = WorkerMessage::Kind::Result;
        result.job = *job;
        // The warning names the job, so the test can tell that each Finished event carries that
        // job's own result.
        result.outcome.warnings = {"job " + std::to_string(*job)};
        SendMessage(resultFd, result);
    }
    return statusAtEnd;
}

class WorkerPoolTest : public testing::TestWithParam<PoolRow> {};

// Hands jobs 0..n-1 to the pool as fast as it takes them and collects events until every job has
// ended or 60 seconds pass. It then closes the pool and drains it, and compares each job's single
// end with the row.
TEST_P(WorkerPoolTest, EveryJobEndsInOneEvent) {
    const PoolRow& row = GetParam();
    // Only the read end is passed to Wait; nothing writes to this pipe in this test.
    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    PoolOptions options;
    options.workers = row.workers;
    options.timeoutSeconds = row.timeout;
    // The worker body captures these locals. They are declared before the pool, so they outlive
    // it.
    const std::vector<Act> acts = row.jobs;
    const int statusAtEnd = row.statusAtEnd;
    WorkerPool pool(
        [&acts, statusAtEnd](int jobFd, int resultFd) {
            return Serve(acts, statusAtEnd, jobFd, resultFd);
        },
        options, [] {});

    std::map<std::uint32_t, PoolEvent> ends;
    std::size_t idleFailures = 0;
    // IdleWorkerFailed events are only counted. Any other event must be the first one for its job,
    // so a second end for the same job fails the test.
    const auto collect = [&](std::vector<PoolEvent> events) {
        for (PoolEvent& event : events) {
            if (event.kind == PoolEvent::Kind::IdleWorkerFailed) {
                ++idleFailures;
                continue;
            }
            EXPECT_TRUE(ends.emplace(event.job, std::move(event)).second) << "two ends of a job";
        }
    };
    // A bound so that a pool which never reports cannot hang the test run.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::uint32_t next = 0;
    while (ends.size() < acts.size() && std::chrono::steady_clock::now() < giveUpAt) {
        std::string error;
        // Assigns until the pool answers anything other than Given, such as no free worker; error
        // must stay empty throughout.
        while (next < acts.size() && pool.Assign(next, error) == WorkerPool::Assignment::Given) {
            ++next;
        }
        ASSERT_EQ(error, "");
        // Wait returns the events that are ready; the wake pipe is its other way to return.
        collect(pool.Wait(wake[0]));
    }
    // Closing lets the remaining workers finish; waiting until Empty collects whatever they report
    // on the way out, such as an idle failure.
    pool.Close();
    while (!pool.Empty() && std::chrono::steady_clock::now() < giveUpAt) {
        collect(pool.Wait(wake[0]));
    }
    ::close(wake[0]);
    ::close(wake[1]);

    ASSERT_EQ(ends.size(), row.expected.size());
    for (std::uint32_t job = 0; job < row.expected.size(); ++job) {
        SCOPED_TRACE("job " + std::to_string(job));
        const Expected& expected = row.expected[job];
        const PoolEvent& event = ends.at(job);
        EXPECT_EQ(event.kind, expected.kind);
        if (expected.kind == PoolEvent::Kind::Finished) {
            EXPECT_EQ(event.outcome.warnings,
                      std::vector<std::string>{"job " + std::to_string(job)});
        } else {
            EXPECT_EQ(event.phase, JobPhase::Rendering);
            EXPECT_EQ(event.timedOut, expected.timedOut);
            // ASSERT, so that WTERMSIG is only read from a status that shows a signal.
            ASSERT_TRUE(WIFSIGNALED(event.waitStatus));
            EXPECT_EQ(WTERMSIG(event.waitStatus), expected.signal);
        }
    }
    EXPECT_EQ(idleFailures, row.idleFailures);
    EXPECT_TRUE(pool.Empty());
}

// Expected ends: a crash shows SIGABRT, a hang past the time limit shows SIGTERM with timedOut
// set, and a garbled report shows SIGKILL.
const Expected kFinished{};
const Expected kCrashed{PoolEvent::Kind::Lost, false, SIGABRT};
const Expected kTimedOut{PoolEvent::Kind::Lost, true, SIGTERM};
const Expected kKilled{PoolEvent::Kind::Lost, false, SIGKILL};

// With one worker, CrashCostsOnlyItsJob and GarbledReportEndsTheWorker expect the jobs after the
// bad one to finish anyway.
INSTANTIATE_TEST_SUITE_P(
    Bodies, WorkerPoolTest,
    testing::Values(PoolRow{"EveryJobReported",
                            2,
                            std::nullopt,
                            {Act::Report, Act::Report, Act::Report},
                            {kFinished, kFinished, kFinished}},
                    PoolRow{"MoreWorkersThanJobs", 4, std::nullopt, {Act::Report}, {kFinished}},
                    PoolRow{"CrashCostsOnlyItsJob",
                            1,
                            std::nullopt,
                            {Act::Report, Act::Crash, Act::Report},
                            {kFinished, kCrashed, kFinished}},
                    PoolRow{"HangIsEndedAtTheTimeLimit",
                            2,
                            0.3,
                            {Act::Hang, Act::Report, Act::Report},
                            {kTimedOut, kFinished, kFinished}},
                    PoolRow{"GarbledReportEndsTheWorker",
                            1,
                            std::nullopt,
                            {Act::Garble, Act::Report},
                            {kKilled, kFinished}},
                    PoolRow{"WorkerThatFailsBetweenJobs",
                            1,
                            std::nullopt,
                            {Act::Report, Act::Report},
                            {kFinished, kFinished},
                            3,
                            1}),
    [](const testing::TestParamInfo<PoolRow>& info) { return std::string(info.param.name); });

// With default options a second Assign is Busy while the first job hangs. After Terminate,
// draining until Empty must yield no event at all for the job.
TEST(WorkerPool, TerminatedJobsAreNotLost) {
    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    const std::vector<Act> acts = {Act::Hang};
    WorkerPool pool([&acts](int jobFd, int resultFd) { return Serve(acts, 0, jobFd, resultFd); },
                    PoolOptions{}, [] {});
    std::string error;
    ASSERT_EQ(pool.Assign(0, error), WorkerPool::Assignment::Given);
    EXPECT_EQ(pool.Assign(1, error), WorkerPool::Assignment::Busy);
    pool.Terminate();
    std::vector<PoolEvent> events;
    while (!pool.Empty()) {
        for (PoolEvent& event : pool.Wait(wake[0])) {
            events.push_back(std::move(event));
        }
    }
    EXPECT_TRUE(events.empty());
    ::close(wake[0]);
    ::close(wake[1]);
}

// A Wait that has only a hanging job must return, with no events, once another thread writes a
// byte to the wake pipe 50 ms later.
TEST(WorkerPool, WakesUpWhenTheCallerIsWoken) {
    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    const std::vector<Act> acts = {Act::Hang};
    WorkerPool pool([&acts](int jobFd, int resultFd) { return Serve(acts, 0, jobFd, resultFd); },
                    PoolOptions{}, [] {});
    std::string error;
    ASSERT_EQ(pool.Assign(0, error), WorkerPool::Assignment::Given);
    std::thread waker([&wake] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        [[maybe_unused]] const ssize_t written = ::write(wake[1], "x", 1);
    });
    EXPECT_TRUE(pool.Wait(wake[0]).empty());
    waker.join();
    // The hanging worker is terminated and drained so it is gone before the pipes close.
    pool.Terminate();
    while (!pool.Empty()) {
        pool.Wait(wake[0]);
    }
    ::close(wake[0]);
    ::close(wake[1]);
}

} // namespace
