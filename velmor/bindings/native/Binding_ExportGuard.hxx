// Exception boundary of the managed exports. A C++ exception must never
// unwind into a managed frame: an exhausted heap becomes the out-of-memory
// exception of the caller's language, any other failure its general
// runtime exception, and the export returns its failure value (null, 0,
// false).
#ifndef VELMOR_BINDING_EXPORTGUARD_HXX
#define VELMOR_BINDING_EXPORTGUARD_HXX

#include <Binding_CSharpCallbacks.hxx>
#include <Binding_JavaExceptions.hxx>

#include <exception>
#include <new>
#include <type_traits>
#include <utility>

namespace velmor {
namespace internal {

/// Message of a failure that carries no text of its own.
constexpr const char* Binding_OutOfMemoryText = "out of memory";
constexpr const char* Binding_UnknownFailureText = "unknown native failure";

/// Runs action; on an exception calls raise(isOutOfMemory, message) and
/// returns the value-initialised result.
template <class Action, class Raise>
auto Binding_Guard(Action&& action, Raise&& raise) noexcept -> decltype(action()) {
    using Result = decltype(action());
    try {
        return action();
    } catch (const std::bad_alloc&) {
        raise(true, Binding_OutOfMemoryText);
    } catch (const std::exception& failure) {
        raise(false, failure.what());
    } catch (...) {
        raise(false, Binding_UnknownFailureText);
    }
    if constexpr (!std::is_void_v<Result>) {
        return Result{};
    }
}

/// For C# exports: raises through the registered exception callbacks.
template <class Action> auto Binding_CSharpGuard(Action&& action) noexcept {
    return Binding_Guard(std::forward<Action>(action), [](bool outOfMemory, const char* message) {
        Binding_RaiseCSharpException(outOfMemory ? Binding_CSharpOutOfMemoryException
                                                 : Binding_CSharpApplicationException,
                                     message);
    });
}

/// For Java exports: leaves an OutOfMemoryError or RuntimeException pending.
template <class Action> auto Binding_JavaGuard(JNIEnv* env, Action&& action) noexcept {
    return Binding_Guard(
        std::forward<Action>(action), [env](bool outOfMemory, const char* message) {
            ThrowJavaException(
                env, outOfMemory ? Binding_JavaOutOfMemoryError : Binding_JavaRuntimeException,
                message);
        });
}

} // namespace internal
} // namespace velmor

#endif
