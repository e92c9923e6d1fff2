/*
 * Keeps a progress value and a cancel flag in a handled object shared by every copy of a status,
 * as atomics so several threads can report and poll. The value only rises, clamped to 0-100, and
 * cancellation once set stays set.
 */
#include <velmor/Base_HandledObject.hxx>
#include <velmor/Base_ProgressStatus.hxx>

#include <algorithm>
#include <atomic>

namespace velmor {

namespace internal {
class Base_ProgressStatusImpl : public Base_HandledObject {
public:
    std::atomic<float> value{0.0f};
    std::atomic<bool> canceled{false};
};
} // namespace internal

using internal::Base_ProgressStatusImpl;

Base_ProgressStatus::Base_ProgressStatus() : Base_PublicObject(new Base_ProgressStatusImpl()) {}

// A moved-from status is null: it reads as 0 and not cancelled, and
// ignores changes.
float Base_ProgressStatus::Value() const {
    const auto* impl = ImplAs<Base_ProgressStatusImpl>();
    return impl ? impl->value.load() : 0.0f;
}

// Example: current 40, SetValue(30) leaves 40 and SetValue(150) stores 100. A failed
// compare_exchange_weak reloads current, so the loop stops once another thread has stored a value
// at least as large.
void Base_ProgressStatus::SetValue(float percent) {
    const float clamped = std::clamp(percent, 0.0f, 100.0f);
    auto* impl = ImplAs<Base_ProgressStatusImpl>();
    if (!impl) {
        return;
    }
    auto& value = impl->value;
    float current = value.load();
    while (clamped > current && !value.compare_exchange_weak(current, clamped)) {
    }
}

void Base_ProgressStatus::Cancel() {
    if (auto* impl = ImplAs<Base_ProgressStatusImpl>()) {
        impl->canceled = true;
    }
}

bool Base_ProgressStatus::WasCanceled() const {
    const auto* impl = ImplAs<Base_ProgressStatusImpl>();
    return impl && impl->canceled.load();
}

} // namespace velmor
