/*
 * Catches the main process's stop signals with a self-pipe and sets up the signals of worker
 * processes. The handler keeps the first stop signal in a process-wide flag and writes a byte to a
 * non-blocking pipe, whose read end a poll loop watches. In workers, SIGTERM is blocked so that
 * one thread takes it with sigwait. EndByTerm and EndBySignal re-raise under the default action,
 * so the exit status shows the signal.
 */
#include "ProcessSignals.hxx"

#include <OSD.hxx>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace velmor::render {

namespace {
// Index i here pairs with myPrevious[i], so these four entries must match that array's size.
constexpr int theStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal handler can reach nothing else: the one process-wide state.
volatile std::sig_atomic_t theReceived = 0;
int thePipe[2] = {-1, -1};

extern "C" void OnStopSignal(int sig) {
    // write may change errno, and restoring it leaves the interrupted code's errno untouched.
    const int savedErrno = errno;
    // Only the first signal is kept, but every signal still writes a byte.
    if (theReceived == 0) {
        theReceived = sig;
    }
    const char byte = 1;
    // Non-blocking: a full pipe already wakes the reader.
    [[maybe_unused]] const ssize_t written = ::write(thePipe[1], &byte, 1);
    errno = savedErrno;
}

// Setting -1 makes later calls do nothing, such as the destructor after ForgetInChild.
void CloseQuietly(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : theStopSignals) {
        sigaddset(&set, sig);
    }
    return set;
}

sigset_t TermOnly() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    return set;
}

void SetDisposition(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
}
} // namespace

StopSignals::StopSignals() {
    // O_CLOEXEC keeps the pipe out of exec'd programs, and O_NONBLOCK lets the handler's write and
    // Drain's loop return at once.
    if (::pipe2(thePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot watch for signals");
    }
    theReceived = 0;
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Slow system calls cut short by the handler resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(theStopSignals); ++i) {
        ::sigaction(theStopSignals[i], &action, &myPrevious[i]);
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(theStopSignals); ++i) {
        ::sigaction(theStopSignals[i], &myPrevious[i], nullptr);
    }
    CloseQuietly(thePipe[0]);
    CloseQuietly(thePipe[1]);
}

int StopSignals::Fd() const {
    return thePipe[0];
}

void StopSignals::Drain() const {
    char drained[64];
    // Loops until the empty non-blocking pipe makes read return -1.
    while (::read(thePipe[0], drained, sizeof drained) > 0) {
    }
}

int StopSignals::Received() const {
    return theReceived;
}

void StopSignals::ForgetInChild() {
    CloseQuietly(thePipe[0]);
    CloseQuietly(thePipe[1]);
}

StopSignalsBlocked::StopSignalsBlocked() {
    const sigset_t stop = StopSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &stop, &myPrevious);
}

StopSignalsBlocked::~StopSignalsBlocked() {
    ::pthread_sigmask(SIG_SETMASK, &myPrevious, nullptr);
}

void SetWorkerSignals() {
    // The mask comes back when this goes out of scope, so a stop signal that came meanwhile is
    // handled under the new dispositions; a pending one that is now ignored is discarded.
    const StopSignalsBlocked blocked;
    // OCCT's handlers catch the stop signals too: ours replace them before
    // any can arrive.
    OSD::SetSignal(false);
    SetDisposition(SIGINT, SIG_IGN);
    SetDisposition(SIGHUP, SIG_IGN);
    SetDisposition(SIGQUIT, SIG_IGN);
    SetDisposition(SIGTERM, SIG_DFL);
    SetDisposition(SIGPIPE, SIG_DFL);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void BlockTerm() {
    const sigset_t term = TermOnly();
    ::pthread_sigmask(SIG_BLOCK, &term, nullptr);
}

void WaitForTerm() {
    const sigset_t term = TermOnly();
    int sig = 0;
    // sigwait returns an error number rather than setting errno, and the loop retries until
    // SIGTERM is taken.
    while (::sigwait(&term, &sig) != 0) {
    }
}

// Aimed at one thread, the blocked SIGTERM stays pending there until that thread's sigwait takes
// it.
void WakeTermWaiter(pthread_t thread) {
    ::pthread_kill(thread, SIGTERM);
}

void EndByTerm() {
    SetDisposition(SIGTERM, SIG_DFL);
    const sigset_t term = TermOnly();
    ::pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
    ::raise(SIGTERM);
    // Reached only if raising SIGTERM did not end the process.
    std::_Exit(128 + SIGTERM);
}

void EndBySignal(int sig) {
    if (sig == SIGQUIT) {
        // Its default action dumps core, which says nothing about a run that
        // stopped cleanly.
        std::_Exit(128 + sig);
    }
    // Without the default action and the unblocking, raise would run the catching handler or leave
    // the signal pending instead of ending the process.
    SetDisposition(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    // Not reached unless the signal could not end the process.
    std::_Exit(128 + sig);
}

} // namespace velmor::render
