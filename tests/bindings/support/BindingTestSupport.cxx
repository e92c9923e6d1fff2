// Test-only native helpers for the managed clients: what the bindings
// cannot do by design (set a size wider than 32 bits from C#) and what the
// clients check afterwards (the framework heap's live count).
#include <Image_WriterParameters.hxx>

#include <velmor/Base_Memory.hxx>

#include <jni.h>

#include <cstdint>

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
