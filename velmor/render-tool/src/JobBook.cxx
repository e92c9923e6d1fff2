/*
 * Hands out jobs strictly in the dispatch order, with myNext marking the next one, and keeps one
 * State per job plus counts of finished, skipped and failed ones. Start and Finish throw
 * std::logic_error when called out of turn, so the counts always match the states.
 */
#include "JobBook.hxx"

#include <stdexcept>

namespace velmor::render {

JobBook::JobBook(std::vector<std::size_t> dispatchOrder)
    : myOrder(std::move(dispatchOrder)), myStates(myOrder.size(), State::Waiting) {}

std::optional<std::size_t> JobBook::NextWaiting() const {
    if (myNext >= myOrder.size()) {
        return std::nullopt;
    }
    return myOrder[myNext];
}

void JobBook::Start(std::size_t job) {
    if (myNext >= myOrder.size() || myOrder[myNext] != job) {
        throw std::logic_error("a job was started out of its turn");
    }
    ++myNext;
    myStates[job] = State::Running;
}

void JobBook::Finish(std::size_t job, State end) {
    if (myStates[job] != State::Running) {
        throw std::logic_error("a job was finished that was not under way");
    }
    // Relies on the enum's order: Waiting and Running come before Rendered, so this rejects them
    // as ends.
    if (end < State::Rendered) {
        throw std::logic_error("a job was finished without an end");
    }
    myStates[job] = end;
    ++myFinished;
    mySkipped += end == State::Skipped ? 1 : 0;
    myFailures += end == State::Failed ? 1 : 0;
}

} // namespace velmor::render
