// Java exceptions raised by the native methods of velmor.VelmorImageJNI.
#ifndef VELMOR_BINDING_JAVAEXCEPTIONS_HXX
#define VELMOR_BINDING_JAVAEXCEPTIONS_HXX

#include <jni.h>

extern "C" {

/// Codes of JavaExceptionTable.
enum Binding_JavaExceptionCode {
    Binding_JavaOutOfMemoryError = 1,
    Binding_JavaIOException = 2,
    Binding_JavaRuntimeException = 3,
    Binding_JavaIndexOutOfBoundsException = 4,
    Binding_JavaArithmeticException = 5,
    Binding_JavaIllegalArgumentException = 6,
    Binding_JavaNullPointerException = 7,
    Binding_JavaDirectorPureVirtual = 8,
    Binding_JavaUnknownError = 9,
    Binding_JavaIllegalStateException = 10
};

struct Binding_JavaExceptionEntry {
    int code;
    const char* javaClass;
};

/// (code, class) rows searched from the first; the row with code 0 ends
/// the table and answers every code not listed.
extern const Binding_JavaExceptionEntry JavaExceptionTable[11];

/// Clears any pending Java exception and throws a new one of the class the
/// table gives for code, with message. Does nothing more when the class
/// cannot be found.
void ThrowJavaException(JNIEnv* env, int code, const char* message);

} // extern "C"

namespace velmor {
namespace internal {

/// The class name ThrowJavaException uses for code.
const char* Binding_JavaExceptionClass(int code) noexcept;

} // namespace internal
} // namespace velmor

#endif
