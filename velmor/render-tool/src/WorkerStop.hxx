// How a worker process ends when told to: at once, unless it is saving a
// picture, in which case right after the save.
#ifndef VELMOR_RENDER_WORKERSTOP_HXX
#define VELMOR_RENDER_WORKERSTOP_HXX

#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmor::render {

/// Watches for SIGTERM (from the main process, or at its death) on a thread
/// of its own. Made before any other thread of the worker: SIGTERM stays
/// blocked in every thread (the renderer and the mesher start their own), so
/// no thread can be ended by it in the middle of a save; the watcher ends
/// the process instead, as SIGTERM would, as soon as no save is under way.
class WorkerStopWatch {
public:
    WorkerStopWatch();
    /// Stops watching (SIGTERM stays blocked).
    ~WorkerStopWatch();
    WorkerStopWatch(const WorkerStopWatch&) = delete;
    WorkerStopWatch& operator=(const WorkerStopWatch&) = delete;

    /// While one lives, SIGTERM waits: what runs inside either completes or
    /// never starts.
    class SaveSection {
    public:
        explicit SaveSection(WorkerStopWatch& watch);
        ~SaveSection();
        SaveSection(const SaveSection&) = delete;
        SaveSection& operator=(const SaveSection&) = delete;

    private:
        WorkerStopWatch& myWatch;
    };

private:
    void Watch();

    std::mutex myMutex;
    int mySaves = 0;
    bool myStopAsked = false;
    bool myFinishing = false;
    std::thread myThread;
};

} // namespace velmor::render

#endif
