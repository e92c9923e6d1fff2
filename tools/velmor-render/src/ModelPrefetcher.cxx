/*
 * Reads each job's model on a detached thread, one at a time, and hands the result over through a
 * shared Read record. Take waits on that record's condition variable, moves the model out and
 * starts the next read. The destructor marks a read that is still running as abandoned and counts
 * it in Unfinished; the thread takes it off that count when it finishes.
 */
#include "ModelPrefetcher.hxx"

#include <velmor/ModelData_ModelReader.hxx>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace velmor::render {

namespace {
// Abandoned reads still running, counted across all prefetchers.
std::atomic<int> Unfinished{0};
} // namespace

/// One read, shared by the reading thread and the prefetcher.
struct ModelPrefetcher::Read {
    std::mutex mutex;
    std::condition_variable done;
    // Set by the reading thread under mutex, right before done is notified.
    bool finished = false;
    // Set by the destructor when it leaves a read running; it tells the thread to decrement
    // Unfinished.
    bool abandoned = false;
    LoadedModel result;
};

LoadedModel ReadModel(const std::string& path) {
    LoadedModel loaded;
    ModelData_ModelReader reader;
    if (!reader.Read(Base_UTF16String(path), loaded.model)) {
        loaded.error = reader.ErrorText().ToUTF8();
    }
    return loaded;
}

ModelPrefetcher::ModelPrefetcher(const std::vector<RenderJob>& jobs) {
    for (const RenderJob& job : jobs) {
        // The paths are copied, so jobs need not outlive the prefetcher.
        myInputs.push_back(job.input);
    }
    StartRead(0);
}

ModelPrefetcher::~ModelPrefetcher() {
    if (!myNext) {
        return;
    }
    std::lock_guard<std::mutex> lock(myNext->mutex);
    // Checked under the same lock the thread takes, so a read is counted only if it has not
    // finished, and the thread's decrement always comes after this increment.
    if (!myNext->finished) {
        myNext->abandoned = true;
        ++Unfinished;
    }
}

int ModelPrefetcher::UnfinishedReads() {
    return Unfinished.load();
}

void ModelPrefetcher::StartRead(std::size_t index) {
    myNextIndex = index;
    myNext.reset();
    // Past the last input myNext stays null, so any further Take throws.
    if (index >= myInputs.size()) {
        return;
    }
    myNext = std::make_shared<Read>();
    // The lambda holds its own shared_ptr to the Read, so the record outlives a destroyed
    // prefetcher.
    std::thread([read = myNext, path = myInputs[index]] {
        LoadedModel loaded;
        try {
            loaded = ReadModel(path);
        } catch (const std::exception& failure) {
            loaded.error = "Cannot read \"" + path + "\": " + failure.what();
        }
        std::lock_guard<std::mutex> lock(read->mutex);
        read->result = std::move(loaded);
        read->finished = true;
        if (read->abandoned) {
            --Unfinished;
        }
        read->done.notify_all();
    }).detach();
}

LoadedModel ModelPrefetcher::Take(std::size_t index) {
    if (index != myNextIndex || !myNext) {
        throw std::logic_error("models are taken in order, each once");
    }
    LoadedModel loaded;
    {
        std::unique_lock<std::mutex> lock(myNext->mutex);
        myNext->done.wait(lock, [this] { return myNext->finished; });
        loaded = std::move(myNext->result);
    }
    // Started after the lock is released, so the next read overlaps the caller's rendering of this
    // model.
    StartRead(index + 1);
    return loaded;
}

} // namespace velmor::render
