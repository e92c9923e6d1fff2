// Test-only native helpers for the managed clients: what the bindings
// cannot do by design (set a size wider than 32 bits from C#), what the
// clients check afterwards (the framework heap's live count), and a call
// that stays inside native code until the client lets it go, so that a
// client can dispose a proxy while a call is using its object.
#include <Image_Writer.hxx>
#include <Image_WriterParameters.hxx>

#include <velmor/Base_Memory.hxx>

#include <jni.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

#define BINDING_TEST_EXPORT __attribute__((visibility("default")))

extern "C" {

BINDING_TEST_EXPORT void BindingTest_SetWidth64(void* parameters, std::uint64_t width) {
    static_cast<velmor::Image_WriterParameters*>(parameters)->SetWidth(width);
}

BINDING_TEST_EXPORT std::uint64_t BindingTest_Width64(void* parameters) {
    return static_cast<velmor::Image_WriterParameters*>(parameters)->Width();
}

BINDING_TEST_EXPORT jlong JNICALL Java_BindingTestSupport_liveAllocations(JNIEnv*, jclass) {
    return static_cast<jlong>(velmor_live_allocations());
}

} // extern "C"

namespace {

// One held call at a time.
std::mutex theHoldMutex;
std::condition_variable theHoldChanged;
bool theCallIsHeld = false;
bool theCallMayReturn = false;

/// Waits inside the call until BindingTest_Proceed, then reads the writer's
/// width (it must still be alive) and returns the live count of that moment.
std::uint64_t HoldCall(void* writer) {
    std::unique_lock<std::mutex> lock(theHoldMutex);
    theCallIsHeld = true;
    theCallMayReturn = false;
    theHoldChanged.notify_all();
    theHoldChanged.wait(lock, [] { return theCallMayReturn; });
    theCallIsHeld = false;
    const std::uint64_t live = velmor_live_allocations();
    static_cast<velmor::Image_Writer*>(writer)->Parameters().Width();
    return live;
}

bool IsHolding() {
    const std::lock_guard<std::mutex> lock(theHoldMutex);
    return theCallIsHeld;
}

void Proceed() {
    const std::lock_guard<std::mutex> lock(theHoldMutex);
    theCallMayReturn = true;
    theHoldChanged.notify_all();
}

} // namespace

extern "C" {

BINDING_TEST_EXPORT std::uint64_t BindingTest_HoldCall(void* writer) {
    return HoldCall(writer);
}

BINDING_TEST_EXPORT int BindingTest_IsHolding() {
    return IsHolding() ? 1 : 0;
}

BINDING_TEST_EXPORT void BindingTest_Proceed() {
    Proceed();
}

BINDING_TEST_EXPORT jlong JNICALL Java_velmor_BindingRace_holdCall(JNIEnv*, jclass, jlong writer) {
    return static_cast<jlong>(
        HoldCall(reinterpret_cast<void*>(static_cast<std::intptr_t>(writer))));
}

BINDING_TEST_EXPORT jboolean JNICALL Java_velmor_BindingRace_isHolding(JNIEnv*, jclass) {
    return IsHolding() ? JNI_TRUE : JNI_FALSE;
}

BINDING_TEST_EXPORT void JNICALL Java_velmor_BindingRace_proceed(JNIEnv*, jclass) {
    Proceed();
}

} // extern "C"
