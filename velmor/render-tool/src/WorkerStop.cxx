/*
 * A watcher thread waits for SIGTERM and, holding myMutex, either ends the process at once or,
 * while SaveSection objects are open, sets myStopAsked so the last section to close ends it.
 * mySaves counts open sections, and myFinishing lets the destructor stop the loop without ending
 * anything.
 */
#include "WorkerStop.hxx"

#include "ProcessSignals.hxx"

namespace velmor::render {

WorkerStopWatch::WorkerStopWatch() {
    BlockTerm();
    myThread = std::thread([this] { Watch(); });
}

WorkerStopWatch::~WorkerStopWatch() {
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        myFinishing = true;
    }
    // myFinishing is set under the lock before the wake, so the woken watcher returns instead of
    // treating the wake as a stop.
    WakeTermWaiter(myThread.native_handle());
    myThread.join();
}

void WorkerStopWatch::Watch() {
    for (;;) {
        WaitForTerm();
        const std::lock_guard<std::mutex> lock(myMutex);
        if (myFinishing) {
            return;
        }
        if (mySaves == 0) {
            EndByTerm();
        }
        // Reached only with saves open, so the process keeps running until mySaves drops to zero.
        myStopAsked = true; // the last save to finish ends the process
    }
}

WorkerStopWatch::SaveSection::SaveSection(WorkerStopWatch& watch) : myWatch(watch) {
    const std::lock_guard<std::mutex> lock(myWatch.myMutex);
    if (myWatch.myStopAsked) {
        EndByTerm(); // asked to stop before the save began: it never does
    }
    ++myWatch.mySaves;
}

WorkerStopWatch::SaveSection::~SaveSection() {
    const std::lock_guard<std::mutex> lock(myWatch.myMutex);
    if (--myWatch.mySaves == 0 && myWatch.myStopAsked) {
        EndByTerm();
    }
}

} // namespace velmor::render
