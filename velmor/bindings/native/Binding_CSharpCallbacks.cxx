/*
 * Keeps two process-wide tables that pair each managed exception code with a callback supplied
 * from C#. The two registration functions fill the tables by indexing them with the codes, in
 * argument order, and the string registration accepts a pointer and stores nothing. The raise
 * functions look up a row by its code and call its callback, never throwing a C++ exception. Until
 * registration runs, every callback is null and raising does nothing, so registration has to
 * happen before any native call that reports an error.
 */
#include <Binding_CSharpCallbacks.hxx>

extern "C" {

// Row n holds code n, which the registration functions rely on when they index by code.
Binding_CSharpExceptionEntry ExceptionCallbackTable[11] = {
    {Binding_CSharpApplicationException, nullptr},
    {Binding_CSharpArithmeticException, nullptr},
    {Binding_CSharpDivideByZeroException, nullptr},
    {Binding_CSharpIndexOutOfRangeException, nullptr},
    {Binding_CSharpInvalidCastException, nullptr},
    {Binding_CSharpInvalidOperationException, nullptr},
    {Binding_CSharpIOException, nullptr},
    {Binding_CSharpNullReferenceException, nullptr},
    {Binding_CSharpOutOfMemoryException, nullptr},
    {Binding_CSharpOverflowException, nullptr},
    {Binding_CSharpSystemException, nullptr},
};

Binding_CSharpArgumentEntry ArgumentCallbackTable[3] = {
    {Binding_CSharpArgumentException, nullptr},
    {Binding_CSharpArgumentNullException, nullptr},
    {Binding_CSharpArgumentOutOfRangeException, nullptr},
};

void SWIGRegisterExceptionCallbacks_VelmorImage(
    Binding_CSharpExceptionCallback application, Binding_CSharpExceptionCallback arithmetic,
    Binding_CSharpExceptionCallback divideByZero, Binding_CSharpExceptionCallback indexOutOfRange,
    Binding_CSharpExceptionCallback invalidCast, Binding_CSharpExceptionCallback invalidOperation,
    Binding_CSharpExceptionCallback io, Binding_CSharpExceptionCallback nullReference,
    Binding_CSharpExceptionCallback outOfMemory, Binding_CSharpExceptionCallback overflow,
    Binding_CSharpExceptionCallback system) {
    // Each assignment indexes the table by code, so it lands on the right row only while row n
    // holds code n.
    ExceptionCallbackTable[Binding_CSharpApplicationException].callback = application;
    ExceptionCallbackTable[Binding_CSharpArithmeticException].callback = arithmetic;
    ExceptionCallbackTable[Binding_CSharpDivideByZeroException].callback = divideByZero;
    ExceptionCallbackTable[Binding_CSharpIndexOutOfRangeException].callback = indexOutOfRange;
    ExceptionCallbackTable[Binding_CSharpInvalidCastException].callback = invalidCast;
    ExceptionCallbackTable[Binding_CSharpInvalidOperationException].callback = invalidOperation;
    ExceptionCallbackTable[Binding_CSharpIOException].callback = io;
    ExceptionCallbackTable[Binding_CSharpNullReferenceException].callback = nullReference;
    ExceptionCallbackTable[Binding_CSharpOutOfMemoryException].callback = outOfMemory;
    ExceptionCallbackTable[Binding_CSharpOverflowException].callback = overflow;
    ExceptionCallbackTable[Binding_CSharpSystemException].callback = system;
}

void SWIGRegisterExceptionArgumentCallbacks_VelmorImage(
    Binding_CSharpArgumentCallback argument, Binding_CSharpArgumentCallback argumentNull,
    Binding_CSharpArgumentCallback argumentOutOfRange) {
    // Same indexing by code as above, over the three argument rows.
    ArgumentCallbackTable[Binding_CSharpArgumentException].callback = argument;
    ArgumentCallbackTable[Binding_CSharpArgumentNullException].callback = argumentNull;
    ArgumentCallbackTable[Binding_CSharpArgumentOutOfRangeException].callback = argumentOutOfRange;
}

// The parameter is unnamed and ignored.
void SWIGRegisterStringCallback_VelmorImage(void*) {}

} // extern "C"

namespace velmor {
namespace internal {

// Rows are found by their code rather than by position, so a reordered
// table still raises the right exception.
void Binding_RaiseCSharpException(Binding_CSharpExceptionCode code, const char* message) noexcept {
    // A linear scan stops at the first row whose code matches; an unknown code matches no row and
    // nothing is called.
    for (const Binding_CSharpExceptionEntry& entry : ExceptionCallbackTable) {
        if (entry.code == code) {
            // A row whose callback was never registered is skipped silently.
            if (entry.callback) {
                entry.callback(message);
            }
            return;
        }
    }
}

void Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentCode code,
                                          const char* message) noexcept {
    for (const Binding_CSharpArgumentEntry& entry : ArgumentCallbackTable) {
        if (entry.code == code) {
            if (entry.callback) {
                // The parameter name is always passed as null.
                entry.callback(message, nullptr);
            }
            return;
        }
    }
}

} // namespace internal
} // namespace velmor
