/*
 * Keeps a mutex-guarded list of named events that callers open with StartEvent and later settle by
 * a token. A token carries its collector and event id; AddResultIfNotExists records the first
 * result, and a Sentry made from the token marks the event failed from its destructor if no result
 * was recorded by then. Events and FindLast hand out copies taken under the lock. GlobalInstance
 * gives one collector per process, built on first use.
 */
#include <velmor/Base_AnalyticsCollector.hxx>

#include <mutex>
#include <utility>

namespace velmor {
namespace internal {

// Moving leaves the source with a null collector and id 0, so it no longer refers to any event.
Base_AnalyticsEventToken::Base_AnalyticsEventToken(Base_AnalyticsEventToken&& other) noexcept
    : myCollector(std::exchange(other.myCollector, nullptr)), myId(std::exchange(other.myId, 0)) {}

Base_AnalyticsEventToken&
Base_AnalyticsEventToken::operator=(Base_AnalyticsEventToken&& other) noexcept {
    if (this != &other) {
        myCollector = std::exchange(other.myCollector, nullptr);
        myId = std::exchange(other.myId, 0);
    }
    return *this;
}

// Find is a linear scan over events; ids start at 1 and only grow, so the id 0 of a moved-from
// token matches nothing.
struct Base_AnalyticsCollector::State {
    mutable std::mutex mutex;
    std::uint64_t nextId = 1;
    std::vector<Event> events;

    Event* Find(std::uint64_t id) {
        for (Event& e : events) {
            if (e.id == id) {
                return &e;
            }
        }
        return nullptr;
    }
};

Base_AnalyticsCollector::Sentry::Sentry(const Base_AnalyticsEventToken& token) noexcept
    : myCollector(token.Collector()), myId(token.Id()) {}

// With a null collector, as from a moved-from token, the destructor does nothing; otherwise, while
// myEnabled is set, leaving scope marks the event failed.
Base_AnalyticsCollector::Sentry::~Sentry() {
    if (myEnabled && myCollector) {
        myCollector->MarkFailed(myId);
    }
}

Base_AnalyticsCollector::Base_AnalyticsCollector() : myState(new State()) {}

Base_AnalyticsCollector::~Base_AnalyticsCollector() = default;

Base_AnalyticsCollector& Base_AnalyticsCollector::GlobalInstance() {
    static Base_AnalyticsCollector theCollector;
    return theCollector;
}

Base_AnalyticsEventToken Base_AnalyticsCollector::StartEvent(const std::string& name) {
    std::lock_guard<std::mutex> lock(myState->mutex);
    Event event;
    event.id = myState->nextId++;
    event.name = name;
    // push_back stores a copy, so the token's id is read from the local event, which holds the
    // same id.
    myState->events.push_back(event);
    return Base_AnalyticsEventToken(this, event.id);
}

// Tokens from another collector are ignored. Only the first result is kept, and an event already
// removed by Clear is not found, so the call is then a no-op.
void Base_AnalyticsCollector::AddResultIfNotExists(const Base_AnalyticsEventToken& token,
                                                   bool result) {
    if (token.Collector() != this) {
        return;
    }
    std::lock_guard<std::mutex> lock(myState->mutex);
    Event* event = myState->Find(token.Id());
    if (event && !event->hasResult) {
        event->hasResult = true;
        event->result = result;
    }
}

void Base_AnalyticsCollector::MarkFailed(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(myState->mutex);
    // A sentry guards against an event that ends without a result; one that
    // already holds its result keeps it as the outcome.
    Event* event = myState->Find(id);
    if (event && !event->hasResult) {
        event->failed = true;
    }
}

std::vector<Base_AnalyticsCollector::Event> Base_AnalyticsCollector::Events() const {
    std::lock_guard<std::mutex> lock(myState->mutex);
    return myState->events;
}

// Walks from the newest event, so the latest event with that name wins; event is left untouched
// when none matches.
bool Base_AnalyticsCollector::FindLast(const std::string& name, Event& event) const {
    std::lock_guard<std::mutex> lock(myState->mutex);
    for (auto it = myState->events.rbegin(); it != myState->events.rend(); ++it) {
        if (it->name == name) {
            event = *it;
            return true;
        }
    }
    return false;
}

// nextId is not reset, so ids stay unique after clearing, and tokens for cleared events no longer
// find anything.
void Base_AnalyticsCollector::Clear() {
    std::lock_guard<std::mutex> lock(myState->mutex);
    myState->events.clear();
}

} // namespace internal
} // namespace velmor
