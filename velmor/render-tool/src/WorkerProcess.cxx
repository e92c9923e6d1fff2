#include "WorkerProcess.hxx"

#include "ProcessSignals.hxx"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#define VELMOR_RENDER_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMOR_RENDER_LEAK_CHECK 1
#endif
#endif
#if defined(VELMOR_RENDER_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmor::render {

namespace {
/// Ends a worker, never returning into the main process's code. Its jobs
/// are done and reported: every picture was saved whole, synced and
/// renamed into place before its result went out, and nothing else the
/// worker made outlives it. What is left is tearing down what the process
/// holds (the model's renderer and the pools of the GL, the mesher and
/// OCCT's allocator, the libraries' static objects), which the system does
/// at once when the process ends; so, after flushing the C and C++ streams
/// (the worker's only buffered output), the worker ends with _exit, as a
/// child of fork usually does, instead of undoing it all piece by piece
/// (about 10 ms, spent while the main process waits).
[[noreturn]] void EndWorker(int status) {
    std::cout.flush();
    std::clog.flush();
    std::fflush(nullptr);
#if defined(VELMOR_RENDER_LEAK_CHECK)
    // The leak check of AddressSanitizer runs at a normal exit only.
    __lsan_do_leak_check();
#endif
    ::_exit(status);
}
} // namespace

void FileDescriptorTraits::Close(int fd) noexcept {
    ::close(fd);
}

void ChildProcessTraits::Close(pid_t pid) noexcept {
    ::kill(pid, SIGTERM);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::optional<WorkerProcess>
StartWorker(const WorkerBody& body, const std::function<void()>& beforeBody, std::string& error) {
    int jobPipe[2];
    int resultPipe[2];
    if (::pipe2(jobPipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    FileDescriptor jobRead(jobPipe[0]);
    FileDescriptor jobWrite(jobPipe[1]);
    if (::pipe2(resultPipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    FileDescriptor resultRead(resultPipe[0]);
    FileDescriptor resultWrite(resultPipe[1]);

    // Nothing buffered is written twice, and no stop signal runs the main
    // process's handler in the child before the child has its own.
    std::fflush(nullptr);
    pid_t pid = -1;
    int forkError = 0;
    {
        const StopSignalsBlocked blocked;
        pid = ::fork();
        forkError = errno;
        if (pid == 0) {
            // The child's own dispositions, before the stop signals are
            // let through again.
            try {
                ::close(jobWrite.Release());
                ::close(resultRead.Release());
                SetWorkerSignals();
                beforeBody();
            } catch (...) {
                EndWorker(1);
            }
        }
    }
    if (pid == 0) {
        int status = 1;
        try {
            status = body(jobRead.Get(), resultWrite.Get());
        } catch (...) {
            status = 1;
        }
        EndWorker(status);
    }
    if (pid < 0) {
        error = std::strerror(forkError);
        return std::nullopt;
    }
    WorkerProcess worker;
    worker.process.Reset(pid);
    worker.jobs = std::move(jobWrite);
    worker.results = std::move(resultRead);
    return worker;
}

} // namespace velmor::render
