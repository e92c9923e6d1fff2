// An input event for interactive viewports.
#ifndef VELMOR_MODELPRS_INTERACTIVEEVENT_HXX
#define VELMOR_MODELPRS_INTERACTIVEEVENT_HXX

namespace velmor {
namespace internal {

/// Input event of an interactive host, identified by its type code
/// (0 is "no event"). Offscreen viewports take no input.
class ModelPrs_InteractiveEvent {
public:
    enum Type { None = 0, MousePress = 1, MouseRelease = 2, MouseMove = 3, Wheel = 4 };

    ModelPrs_InteractiveEvent() : ModelPrs_InteractiveEvent(0) {}
    explicit ModelPrs_InteractiveEvent(int type) : myType(type) {}

    int EventType() const { return myType; }
    bool IsNone() const { return myType == None; }

private:
    int myType;
};

} // namespace internal
} // namespace velmor

#endif
