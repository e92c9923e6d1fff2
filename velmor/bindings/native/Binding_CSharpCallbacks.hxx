// Managed exception callbacks registered by the C# side. Native code never
// throws through a managed frame: it calls the registered callback, which
// records the exception, and returns; the proxy rethrows after the call.
#ifndef VELMOR_BINDING_CSHARPCALLBACKS_HXX
#define VELMOR_BINDING_CSHARPCALLBACKS_HXX

#include <Image_Macros.hxx>

extern "C" {

typedef void (*Binding_CSharpExceptionCallback)(const char* message);
typedef void (*Binding_CSharpArgumentCallback)(const char* message, const char* paramName);

/// Codes of ExceptionCallbackTable, in registration order.
enum Binding_CSharpExceptionCode {
    Binding_CSharpApplicationException = 0,
    Binding_CSharpArithmeticException = 1,
    Binding_CSharpDivideByZeroException = 2,
    Binding_CSharpIndexOutOfRangeException = 3,
    Binding_CSharpInvalidCastException = 4,
    Binding_CSharpInvalidOperationException = 5,
    Binding_CSharpIOException = 6,
    Binding_CSharpNullReferenceException = 7,
    Binding_CSharpOutOfMemoryException = 8,
    Binding_CSharpOverflowException = 9,
    Binding_CSharpSystemException = 10
};

/// Codes of ArgumentCallbackTable, in registration order.
enum Binding_CSharpArgumentCode {
    Binding_CSharpArgumentException = 0,
    Binding_CSharpArgumentNullException = 1,
    Binding_CSharpArgumentOutOfRangeException = 2
};

struct Binding_CSharpExceptionEntry {
    Binding_CSharpExceptionCode code;
    Binding_CSharpExceptionCallback callback;
};

struct Binding_CSharpArgumentEntry {
    Binding_CSharpArgumentCode code;
    Binding_CSharpArgumentCallback callback;
};

/// Process-wide; every callback starts out null.
extern Binding_CSharpExceptionEntry ExceptionCallbackTable[11];
extern Binding_CSharpArgumentEntry ArgumentCallbackTable[3];

/// Stores the callbacks in ExceptionCallbackTable in argument order.
VELMOR_IMAGE_EXPORT void SWIGRegisterExceptionCallbacks_VelmorImage(
    Binding_CSharpExceptionCallback application, Binding_CSharpExceptionCallback arithmetic,
    Binding_CSharpExceptionCallback divideByZero, Binding_CSharpExceptionCallback indexOutOfRange,
    Binding_CSharpExceptionCallback invalidCast, Binding_CSharpExceptionCallback invalidOperation,
    Binding_CSharpExceptionCallback io, Binding_CSharpExceptionCallback nullReference,
    Binding_CSharpExceptionCallback outOfMemory, Binding_CSharpExceptionCallback overflow,
    Binding_CSharpExceptionCallback system);

/// Stores the callbacks in ArgumentCallbackTable in argument order.
VELMOR_IMAGE_EXPORT void SWIGRegisterExceptionArgumentCallbacks_VelmorImage(
    Binding_CSharpArgumentCallback argument, Binding_CSharpArgumentCallback argumentNull,
    Binding_CSharpArgumentCallback argumentOutOfRange);

/// Accepted and ignored: no export of this library returns a string.
VELMOR_IMAGE_EXPORT void SWIGRegisterStringCallback_VelmorImage(void* callback);

} // extern "C"

namespace velmor {
namespace internal {

/// Calls the callback registered for code; does nothing when none is.
void Binding_RaiseCSharpException(Binding_CSharpExceptionCode code, const char* message) noexcept;
/// Calls the argument callback registered for code with a null parameter
/// name; does nothing when none is.
void Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentCode code,
                                          const char* message) noexcept;

} // namespace internal
} // namespace velmor

#endif
