/*
 * Maps the binding's exception codes to Java class names and throws through JNI:
 * ThrowJavaException asks Binding_JavaExceptionClass for the class, which walks JavaExceptionTable
 * from the first row, then replaces any pending exception with a new one carrying the message.
 */
#include <Binding_JavaExceptions.hxx>

extern "C" {

// Codes 3 and 8 both name RuntimeException; for an unlisted code such as 42 the search ends on the
// code-0 row and yields UnknownError.
const Binding_JavaExceptionEntry JavaExceptionTable[11] = {
    {Binding_JavaOutOfMemoryError, "java/lang/OutOfMemoryError"},
    {Binding_JavaIOException, "java/io/IOException"},
    {Binding_JavaRuntimeException, "java/lang/RuntimeException"},
    {Binding_JavaIndexOutOfBoundsException, "java/lang/IndexOutOfBoundsException"},
    {Binding_JavaArithmeticException, "java/lang/ArithmeticException"},
    {Binding_JavaIllegalArgumentException, "java/lang/IllegalArgumentException"},
    {Binding_JavaNullPointerException, "java/lang/NullPointerException"},
    {Binding_JavaDirectorPureVirtual, "java/lang/RuntimeException"},
    {Binding_JavaUnknownError, "java/lang/UnknownError"},
    {Binding_JavaIllegalStateException, "java/lang/IllegalStateException"},
    {0, "java/lang/UnknownError"},
};

void ThrowJavaException(JNIEnv* env, int code, const char* message) {
    const char* className = velmor::internal::Binding_JavaExceptionClass(code);
    env->ExceptionClear();
    if (jclass exceptionClass = env->FindClass(className)) {
        env->ThrowNew(exceptionClass, message);
    }
}

} // extern "C"

namespace velmor {
namespace internal {

const char* Binding_JavaExceptionClass(int code) noexcept {
    const Binding_JavaExceptionEntry* row = JavaExceptionTable;
    // Stops on a match or on the code-0 row, so a code of 0 itself also lands on that last row.
    while (row->code != code && row->code != 0) {
        ++row;
    }
    return row->javaClass;
}

} // namespace internal
} // namespace velmor
