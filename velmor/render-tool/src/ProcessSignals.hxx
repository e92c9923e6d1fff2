// Every signal disposition of velmor-render, in one place.
//
// The main process catches the stop signals (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) and ends promptly but cleanly. Its worker processes leave the
// decision to it: they ignore what a terminal sends the whole process group
// (SIGINT, SIGHUP, SIGQUIT), end on SIGTERM (from the main process, or when
// it dies) but never in the middle of saving a picture, and let OCCT turn
// faults inside its translators into errors of the file being read.
#ifndef VELMOR_RENDER_PROCESSSIGNALS_HXX
#define VELMOR_RENDER_PROCESSSIGNALS_HXX

#include <csignal>

#include <pthread.h>

namespace velmor::render {

/// The main process's stop signals, caught while the object lives: the
/// first one is remembered and makes Fd() readable, so a loop waiting in
/// poll() wakes up. The previous dispositions come back when it goes. One
/// at a time per process.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// Becomes readable when a stop signal has arrived.
    int Fd() const;
    /// Reads what made Fd() readable.
    void Drain() const;
    /// The first stop signal received, or 0.
    int Received() const;
    /// Closes the descriptors in a forked child (whose dispositions are
    /// SetWorkerSignals's).
    void ForgetInChild();

private:
    struct sigaction myPrevious[4];
};

/// Keeps the stop signals blocked in the calling thread while it lives: a
/// fork made meanwhile gives a child in which none can run the main
/// process's handler before the child has its own dispositions.
class StopSignalsBlocked {
public:
    StopSignalsBlocked();
    ~StopSignalsBlocked();
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

private:
    sigset_t myPrevious;
};

/// A worker process's dispositions, set first thing after the fork (with
/// the stop signals still blocked): OCCT's handlers for faults, SIGINT,
/// SIGHUP and SIGQUIT ignored, SIGTERM and SIGPIPE as by default, and
/// SIGTERM when the main process dies.
void SetWorkerSignals();

/// SIGTERM in a worker: blocked in the calling thread and in every thread
/// it starts afterwards, so that only a thread waiting in WaitForTerm takes it.
void BlockTerm();
/// Waits for SIGTERM (blocked by BlockTerm).
void WaitForTerm();
/// Wakes a thread waiting in WaitForTerm.
void WakeTermWaiter(pthread_t thread);
/// Ends the process as SIGTERM does.
[[noreturn]] void EndByTerm();

/// Ends the process as signal sig would have, once everything is cleaned up,
/// so a calling shell sees 128 + sig and knows the run was interrupted
/// (SIGQUIT: exit status 128 + 3, without the core dump).
[[noreturn]] void EndBySignal(int sig);

} // namespace velmor::render

#endif
