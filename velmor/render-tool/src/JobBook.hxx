// The jobs of a run: the order workers get them in, where each one is, and
// how many have finished or failed. A state per job is all it keeps.
#ifndef VELMOR_RENDER_JOBBOOK_HXX
#define VELMOR_RENDER_JOBBOOK_HXX

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::render {

class JobBook {
public:
    enum class State : std::uint8_t {
        Waiting,
        Running,
        /// Finished: every picture saved.
        Rendered,
        /// Finished: every picture up to date already.
        Skipped,
        /// Finished: something could not be read, rendered or saved.
        Failed,
    };

    /// dispatchOrder holds every job's index (0 to n - 1) once, in the order
    /// workers get them.
    explicit JobBook(std::vector<std::size_t> dispatchOrder);

    std::size_t Size() const { return myStates.size(); }

    /// The next job to hand out, if any waits.
    std::optional<std::size_t> NextWaiting() const;
    /// The job NextWaiting gave is under way.
    void Start(std::size_t job);
    /// A job under way is over, as end says (Rendered, Skipped or Failed).
    void Finish(std::size_t job, State end);
    /// Something failed outside any job (a worker between jobs).
    void CountFailure() { ++myFailures; }

    State StateOf(std::size_t job) const { return myStates[job]; }
    bool IsFinished(std::size_t job) const { return myStates[job] >= State::Rendered; }
    bool AllFinished() const { return myFinished == myStates.size(); }
    std::size_t Finished() const { return myFinished; }
    std::size_t Unfinished() const { return myStates.size() - myFinished; }
    std::size_t Skipped() const { return mySkipped; }
    std::size_t Failures() const { return myFailures; }

private:
    std::vector<std::size_t> myOrder;
    std::size_t myNext = 0;
    std::vector<State> myStates;
    std::size_t myFinished = 0;
    std::size_t mySkipped = 0;
    std::size_t myFailures = 0;
};

} // namespace velmor::render

#endif
