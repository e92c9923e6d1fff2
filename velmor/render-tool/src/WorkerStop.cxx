#include "WorkerStop.hxx"

#include <csignal>

#include <pthread.h>

namespace velmor::render {

namespace {
sigset_t TermOnly() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    return set;
}
} // namespace

WorkerStopWatch::WorkerStopWatch() {
    const sigset_t term = TermOnly();
    ::pthread_sigmask(SIG_BLOCK, &term, nullptr);
    myThread = std::thread([this] { Watch(); });
}

WorkerStopWatch::~WorkerStopWatch() {
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        myFinishing = true;
    }
    ::pthread_kill(myThread.native_handle(), SIGTERM);
    myThread.join();
}

void WorkerStopWatch::Watch() {
    const sigset_t term = TermOnly();
    for (;;) {
        int sig = 0;
        if (::sigwait(&term, &sig) != 0) {
            continue;
        }
        const std::lock_guard<std::mutex> lock(myMutex);
        if (myFinishing) {
            return;
        }
        if (mySaves == 0) {
            EndNow();
        }
        myStopAsked = true; // the last save to finish ends the process
    }
}

void WorkerStopWatch::EndNow() {
    std::signal(SIGTERM, SIG_DFL);
    const sigset_t term = TermOnly();
    ::pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
    ::raise(SIGTERM);
    std::_Exit(128 + SIGTERM);
}

WorkerStopWatch::SaveSection::SaveSection(WorkerStopWatch& watch) : myWatch(watch) {
    const std::lock_guard<std::mutex> lock(myWatch.myMutex);
    if (myWatch.myStopAsked) {
        EndNow(); // asked to stop before the save began: it never does
    }
    ++myWatch.mySaves;
}

WorkerStopWatch::SaveSection::~SaveSection() {
    const std::lock_guard<std::mutex> lock(myWatch.myMutex);
    if (--myWatch.mySaves == 0 && myWatch.myStopAsked) {
        EndNow();
    }
}

} // namespace velmor::render
