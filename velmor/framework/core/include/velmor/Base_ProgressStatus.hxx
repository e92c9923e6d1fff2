// Progress and cancellation of a long operation.
#ifndef VELMOR_BASE_PROGRESSSTATUS_HXX
#define VELMOR_BASE_PROGRESSSTATUS_HXX

#include <velmor/Base_PublicObject.hxx>

namespace velmor {

/// Shared progress state: a value from 0 to 100 and a cancel request.
/// Copies share the state, so a copy given to another thread can cancel.
/// Default-built statuses are new (value 0, not cancelled).
class VELMOR_CORE_EXPORT Base_ProgressStatus : public Base_PublicObject {
public:
    Base_ProgressStatus();

    /// Progress in percent.
    float Value() const;
    /// Clamps to 0..100; progress never goes backwards.
    void SetValue(float percent);
    /// Asks the operation to stop as soon as it can.
    void Cancel();
    bool WasCanceled() const;
};

} // namespace velmor

#endif
