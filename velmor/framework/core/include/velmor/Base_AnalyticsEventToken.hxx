// Identifies one analytics event.
#ifndef VELMOR_BASE_ANALYTICSEVENTTOKEN_HXX
#define VELMOR_BASE_ANALYTICSEVENTTOKEN_HXX

#include <velmor/Base_Macros.hxx>

#include <cstdint>

namespace velmor {
namespace internal {

class Base_AnalyticsCollector;

/// Move-only reference to an event of a collector. A default-built or
/// moved-from token refers to no event; operations on it do nothing.
class VELMOR_CORE_EXPORT Base_AnalyticsEventToken {
public:
    Base_AnalyticsEventToken() noexcept = default;
    Base_AnalyticsEventToken(Base_AnalyticsCollector* collector, std::uint64_t id) noexcept
        : myCollector(collector), myId(id) {}
    Base_AnalyticsEventToken(const Base_AnalyticsEventToken&) = delete;
    Base_AnalyticsEventToken& operator=(const Base_AnalyticsEventToken&) = delete;
    Base_AnalyticsEventToken(Base_AnalyticsEventToken&& other) noexcept;
    Base_AnalyticsEventToken& operator=(Base_AnalyticsEventToken&& other) noexcept;
    ~Base_AnalyticsEventToken() = default;

    bool IsValid() const noexcept { return myCollector != nullptr; }
    Base_AnalyticsCollector* Collector() const noexcept { return myCollector; }
    /// Event id within the collector (0 for no event).
    std::uint64_t Id() const noexcept { return myId; }

private:
    Base_AnalyticsCollector* myCollector = nullptr;
    std::uint64_t myId = 0;
};

} // namespace internal
} // namespace velmor

#endif
