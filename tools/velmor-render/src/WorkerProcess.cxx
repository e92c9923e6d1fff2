/*
 * Starts a forked worker joined to the parent by two close-on-exec pipes, one carrying jobs to the
 * child and one carrying results back, and supplies the release calls that UniqueOwner uses for
 * descriptors and child processes. The child runs beforeBody, then the body on its pipe ends, and
 * exits with the body's status. The parent keeps the process, the job write end and the result
 * read end in a WorkerProcess. EndText turns a wait status into a short phrase for messages.
 */
#include "WorkerProcess.hxx"

#include "StopSignals.hxx"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmor::render {

void FileDescriptorTraits::Close(int fd) noexcept {
    ::close(fd);
}

// Asks the child to end, then reaps it, retrying the wait only when a signal interrupts it, so no
// zombie is left behind.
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
    // Owned at once so that the early return below still closes the first pipe.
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
    sigset_t previous;
    const sigset_t stop = StopSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &stop, &previous);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 1;
        // The child drops the parent's pipe ends, so each pipe keeps one writer and a reader sees
        // end of file once that writer closes.
        try {
            ::close(jobWrite.Release());
            ::close(resultRead.Release());
            // Installed while the stop signals are still blocked, before the mask is restored.
            SetWorkerSignals();
            ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            beforeBody();
            status = body(jobRead.Get(), resultWrite.Get());
        } catch (...) {
            status = 1;
        }
        // Ends the worker normally (static objects, open streams), never
        // returning into the main process's code.
        std::exit(status);
    }
    // Saved before pthread_sigmask can change errno.
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid < 0) {
        error = std::strerror(forkError);
        return std::nullopt;
    }
    WorkerProcess worker;
    // From here, destroying the WorkerProcess terminates and reaps the child.
    worker.process.Reset(pid);
    worker.jobs = std::move(jobWrite);
    worker.results = std::move(resultRead);
    return worker;
}

// An exit(3) gives "exit status 3"; a signal gives strsignal's name, or "signal N" when it has
// none.
std::string EndText(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) {
        const char* name = ::strsignal(WTERMSIG(waitStatus));
        return name != nullptr ? std::string(name)
                               : "signal " + std::to_string(WTERMSIG(waitStatus));
    }
    if (WIFEXITED(waitStatus)) {
        return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
    }
    return "status " + std::to_string(waitStatus);
}

} // namespace velmor::render
