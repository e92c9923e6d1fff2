// Usage analytics: named events with a result and a failure mark.
#ifndef VELMOR_BASE_ANALYTICSCOLLECTOR_HXX
#define VELMOR_BASE_ANALYTICSCOLLECTOR_HXX

#include <velmor/Base_AnalyticsEventToken.hxx>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmor {
namespace internal {

/// Collects events in memory (nothing leaves the process); thread-safe.
/// Tests read Events() to see what an operation reported.
class VELMOR_CORE_EXPORT Base_AnalyticsCollector {
public:
    /// What is known about one event.
    struct Event {
        std::uint64_t id = 0;
        std::string name;
        bool hasResult = false;
        bool result = false;
        bool failed = false;
    };

    /// Marks its event failed when destroyed, unless disabled first or the
    /// event already holds a result (which then stands as the outcome): build
    /// one at the start of an operation and Disable() it on success.
    class VELMOR_CORE_EXPORT Sentry {
    public:
        /// Watches token's event (an invalid token makes a sentry that does nothing).
        explicit Sentry(const Base_AnalyticsEventToken& token) noexcept;
        Sentry(const Sentry&) = delete;
        Sentry& operator=(const Sentry&) = delete;
        ~Sentry();
        void Disable() noexcept { myEnabled = false; }
        bool IsEnabled() const noexcept { return myEnabled; }

    private:
        Base_AnalyticsCollector* myCollector;
        std::uint64_t myId;
        bool myEnabled = true;
    };

    Base_AnalyticsCollector();
    Base_AnalyticsCollector(const Base_AnalyticsCollector&) = delete;
    Base_AnalyticsCollector& operator=(const Base_AnalyticsCollector&) = delete;
    ~Base_AnalyticsCollector();

    /// The process-wide collector.
    static Base_AnalyticsCollector& GlobalInstance();

    /// Opens a new event.
    Base_AnalyticsEventToken StartEvent(const std::string& name);
    /// Records result unless the event already has one; an invalid token
    /// or one of another collector does nothing.
    void AddResultIfNotExists(const Base_AnalyticsEventToken& token, bool result);
    /// Marks the event failed unless it holds a result (what an enabled Sentry does).
    void MarkFailed(std::uint64_t id);

    /// Snapshot of every event so far, oldest first.
    std::vector<Event> Events() const;
    /// The newest event with name, if any.
    bool FindLast(const std::string& name, Event& event) const;
    /// Forgets every event.
    void Clear();

private:
    struct State;
    std::unique_ptr<State> myState;
};

} // namespace internal
} // namespace velmor

#endif
