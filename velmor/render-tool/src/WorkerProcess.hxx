// A worker process: a fork of the tool that renders the jobs it is given.
#ifndef VELMOR_RENDER_WORKERPROCESS_HXX
#define VELMOR_RENDER_WORKERPROCESS_HXX

#include "WorkerProtocol.hxx"

#include <velmor/Base_UniqueOwner.hxx>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace velmor::render {

struct FileDescriptorTraits {
    static int Empty() noexcept { return -1; }
    static void Close(int fd) noexcept;
};
using FileDescriptor = velmor::internal::Base_UniqueOwner<int, FileDescriptorTraits>;

/// A child process that is ended (SIGTERM, which lets a save finish) and
/// reaped when its owner goes without having waited for it.
struct ChildProcessTraits {
    static pid_t Empty() noexcept { return -1; }
    static void Close(pid_t pid) noexcept;
};
using ChildProcess = velmor::internal::Base_UniqueOwner<pid_t, ChildProcessTraits>;

/// What a worker process runs: jobs come on jobFd, reports go to resultFd;
/// returns the process's exit status.
using WorkerBody = std::function<int(int jobFd, int resultFd)>;

/// The main process's end of one worker.
struct WorkerProcess {
    ChildProcess process;
    /// Job numbers to the worker; closing it tells the worker to end.
    FileDescriptor jobs;
    /// The worker's reports.
    FileDescriptor results;
};

/// Forks a worker that runs body and ends with its status. beforeBody runs
/// first in the child: it closes what the worker must not keep of the main
/// process (other workers' pipes, which would hide their end). Nothing on
/// failure, with the reason in error.
std::optional<WorkerProcess>
StartWorker(const WorkerBody& body, const std::function<void()>& beforeBody, std::string& error);

} // namespace velmor::render

#endif
