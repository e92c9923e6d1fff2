// The one interface through which the driver API client reaches Windows.
// Kernel services are virtual calls; the shell, registry, service and setup
// entry points are bound by name through loadLibraryEx + getProcAddress, so
// the binding logic runs unchanged on the real system and on a fake.
//
// The product reaches the platform through currentPlatform(), which the
// linked implementation library defines: the real Win32 one in
// driverapi_win32; in fake_platform an empty fake unless a test installed
// its own (fake::PlatformScope).
#pragma once

#include "PlatformTypes.h"

namespace driverapi {

class Platform {
public:
    virtual ~Platform() = default;

    // Library loading and symbol lookup.
    virtual ModuleHandle loadLibraryEx(const char16_t* path, uint32_t flags) = 0;
    virtual ProcAddress getProcAddress(ModuleHandle module, const char* name) = 0;
    virtual bool freeLibrary(ModuleHandle module) = 0;

    // GetSystemDirectoryW and GetFullPathNameW size protocol: with no room,
    // the size needed including the terminator; else the length written.
    virtual uint32_t getSystemDirectory(char16_t* buffer, uint32_t size) = 0;
    virtual uint32_t getFullPathName(const char16_t* path, uint32_t size, char16_t* buffer) = 0;

    virtual uint64_t verSetConditionMask(uint64_t mask, uint32_t typeBit, uint8_t condition) = 0;
    virtual bool verifyVersionInfo(OsVersionInfoExW* info, uint32_t typeMask,
                                   uint64_t conditionMask) = 0;

    virtual uint32_t getFileAttributes(const char16_t* path) = 0;

    virtual void* localAlloc(uint32_t flags, std::size_t bytes) = 0;
    virtual void* localFree(void* block) = 0;

    virtual uint32_t getLastError() = 0;
    virtual void setLastError(uint32_t code) = 0;

    virtual void initializeCriticalSection(CriticalSectionStorage* section) = 0;
    virtual void enterCriticalSection(CriticalSectionStorage* section) = 0;
    virtual void leaveCriticalSection(CriticalSectionStorage* section) = 0;
    virtual void deleteCriticalSection(CriticalSectionStorage* section) = 0;
};

// Defined once by the linked implementation library.
Platform& currentPlatform();

} // namespace driverapi
