// The jobs of a run: the order workers get them in, where each one is, and
// how many have finished or failed.
#ifndef VELMOR_RENDER_JOBBOOK_HXX
#define VELMOR_RENDER_JOBBOOK_HXX

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::render {

class JobBook {
public:
    /// dispatchOrder holds every job's index (0 to n - 1) once, in the order
    /// workers get them.
    explicit JobBook(std::vector<std::size_t> dispatchOrder);

    std::size_t Size() const { return myStates.size(); }

    /// The next job to hand out, if any waits.
    std::optional<std::size_t> NextWaiting() const;
    /// The job NextWaiting gave is under way.
    void Start(std::size_t job);
    /// A job under way is over; failed counts it among the failures.
    void Finish(std::size_t job, bool failed);
    /// Something failed outside any job (a worker between jobs).
    void CountFailure() { ++myFailures; }

    bool IsFinished(std::size_t job) const { return myStates[job] == State::Finished; }
    bool AllFinished() const { return myFinished == myStates.size(); }
    std::size_t Finished() const { return myFinished; }
    std::size_t Unfinished() const { return myStates.size() - myFinished; }
    std::size_t Failures() const { return myFailures; }

private:
    enum class State : std::uint8_t { Waiting, Running, Finished };

    std::vector<std::size_t> myOrder;
    std::size_t myNext = 0;
    std::vector<State> myStates;
    std::size_t myFinished = 0;
    std::size_t myFailures = 0;
};

} // namespace velmor::render

#endif
