/*
 * Wraps one platform critical section in a process-wide object: the constructor initializes it,
 * the destructor deletes it, enter and leave forward to the platform, and instance() hands out the
 * single shared object.
 */
#include "SingletonCriticalSection.h"

#include "platform/Platform.h"

using driverapi::currentPlatform;

CSingletonCriticalSection::CSingletonCriticalSection() : section_{} {
    currentPlatform().initializeCriticalSection(&section_);
}

CSingletonCriticalSection::~CSingletonCriticalSection() {
    currentPlatform().deleteCriticalSection(&section_);
}

void CSingletonCriticalSection::enter() {
    currentPlatform().enterCriticalSection(&section_);
}

void CSingletonCriticalSection::leave() {
    currentPlatform().leaveCriticalSection(&section_);
}

CSingletonCriticalSection& CSingletonCriticalSection::instance() {
    // A function-local static: built by the first caller, registered for
    // destruction at exit.
    static CSingletonCriticalSection lock;
    return lock;
}
