// The one lock of the driver API client: it serialises NvAPI_Initialize.
#pragma once

#include "platform/PlatformTypes.h"

class CSingletonCriticalSection {
public:
    CSingletonCriticalSection();
    virtual ~CSingletonCriticalSection();
    CSingletonCriticalSection(const CSingletonCriticalSection&) = delete;
    CSingletonCriticalSection& operator=(const CSingletonCriticalSection&) = delete;

    void enter();
    void leave();

    // Created on first use and destroyed at program exit, never before.
    static CSingletonCriticalSection& instance();

private:
    driverapi::CriticalSectionStorage section_;
};

// Holds the lock for a scope.
class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(CSingletonCriticalSection& lock) : lock_(lock) { lock_.enter(); }
    ~CriticalSectionGuard() { lock_.leave(); }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CSingletonCriticalSection& lock_;
};
