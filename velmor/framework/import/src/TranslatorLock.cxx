/*
 * Every call locks the same function-local mutex, which is created on first use.
 */
#include "TranslatorLock.hxx"

namespace velmor::internal {

std::unique_lock<std::mutex> LockSharedTranslators() {
    static std::mutex theTranslatorMutex;
    return std::unique_lock<std::mutex>(theTranslatorMutex);
}

} // namespace velmor::internal
