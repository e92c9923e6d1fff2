// The signals that stop a run (SIGINT, SIGTERM, SIGHUP, SIGQUIT): the tool
// ends promptly but cleanly, never in the middle of saving a picture.
#ifndef VELMOR_RENDER_STOPSIGNALS_HXX
#define VELMOR_RENDER_STOPSIGNALS_HXX

#include <csignal>

namespace velmor::render {

/// Catches the stop signals while it lives: the first one is remembered and
/// makes Fd() readable, so a loop waiting in poll() wakes up. The previous
/// dispositions come back when it goes. One at a time per process.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// Becomes readable when a stop signal has arrived.
    int Fd() const;
    /// The first stop signal received, or 0.
    int Received() const;
    /// Closes the descriptors in a forked child (dispositions are the
    /// child's own business: see WorkerSignals).
    void ForgetInChild();

private:
    struct sigaction myPrevious[4];
};

/// The stop signals as a set.
sigset_t StopSignalSet();

/// Dispositions of a worker process: the tool's main process alone decides
/// when to stop, so SIGINT, SIGHUP and SIGQUIT (a terminal sends them to the
/// whole process group) are ignored, and SIGTERM, which the main process
/// sends, ends the worker (see WorkerStopWatch). The worker also gets
/// SIGTERM when the main process dies.
void SetWorkerSignals();

/// Ends the process as signal sig would have, once everything is cleaned up,
/// so a calling shell sees 128 + sig and knows the run was interrupted
/// (SIGQUIT: exit status 128 + 3, without the core dump).
[[noreturn]] void EndBySignal(int sig);

} // namespace velmor::render

#endif
