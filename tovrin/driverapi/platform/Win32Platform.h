// The real platform: every kernel service is the Windows call of that name.
#pragma once

#include "Platform.h"

namespace driverapi {

// Has no data members, so the single instance from currentPlatform serves every caller; each
// override is one direct Windows call.
class Win32Platform final : public Platform {
public:
    ModuleHandle loadLibraryEx(const char16_t* path, uint32_t flags) override;
    ProcAddress getProcAddress(ModuleHandle module, const char* name) override;
    bool freeLibrary(ModuleHandle module) override;
    uint32_t getSystemDirectory(char16_t* buffer, uint32_t size) override;
    uint32_t getFullPathName(const char16_t* path, uint32_t size, char16_t* buffer) override;
    uint64_t verSetConditionMask(uint64_t mask, uint32_t typeBit, uint8_t condition) override;
    bool verifyVersionInfo(OsVersionInfoExW* info, uint32_t typeMask,
                           uint64_t conditionMask) override;
    uint32_t getFileAttributes(const char16_t* path) override;
    void* localAlloc(uint32_t flags, std::size_t bytes) override;
    void* localFree(void* block) override;
    uint32_t getLastError() override;
    void setLastError(uint32_t code) override;
    // The storage belongs to the caller; initialise it once before enter and leave, and delete it
    // only after the last leave.
    void initializeCriticalSection(CriticalSectionStorage* section) override;
    void enterCriticalSection(CriticalSectionStorage* section) override;
    void leaveCriticalSection(CriticalSectionStorage* section) override;
    void deleteCriticalSection(CriticalSectionStorage* section) override;
};

} // namespace driverapi
