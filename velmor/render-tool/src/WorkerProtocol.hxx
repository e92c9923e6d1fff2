// What the main process and a worker process say to each other over their
// two pipes: job numbers one way, phases and results the other.
#ifndef VELMOR_RENDER_WORKERPROTOCOL_HXX
#define VELMOR_RENDER_WORKERPROTOCOL_HXX

#include "JobOutcome.hxx"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmor::render {

/// One report of a worker about a job.
struct WorkerMessage {
    enum class Kind : std::uint8_t { Phase = 1, Result = 2 };
    Kind kind = Kind::Phase;
    std::uint32_t job = 0;
    /// Kind::Phase: the phase begun, and with JobPhase::Saving the index of
    /// the picture among the job's outputs.
    JobPhase phase = JobPhase::Reading;
    std::uint32_t output = 0;
    /// Kind::Result: how the job went.
    JobOutcome outcome;
};

/// Writes all of message to fd; false when the pipe is gone.
bool SendMessage(int fd, const WorkerMessage& message);

/// Writes a job number to fd; false when the pipe is gone.
bool SendJob(int fd, std::uint32_t job);

/// Waits for the next job number on fd; nothing when the pipe is closed.
std::optional<std::uint32_t> ReceiveJob(int fd);

/// Collects the bytes of a worker's reports as they come and cuts them into
/// messages.
class MessageReader {
public:
    /// Appends what fd has (it is readable); false at the end of the stream.
    bool ReadFrom(int fd);
    /// The next complete message, if one has arrived.
    std::optional<WorkerMessage> Next();
    /// True once a message could not be decoded: the worker is at fault and
    /// nothing more it sends is trusted.
    bool Broken() const { return myBroken; }

private:
    std::string myBytes;
    bool myBroken = false;
};

/// The encoded form of message (its length first), for tests.
std::string EncodeMessage(const WorkerMessage& message);

} // namespace velmor::render

#endif
