/*
 * Forwards each Platform call to the Windows function of the same name and changes only pointer
 * types: char16_t strings become wchar_t, opaque handles become HMODULE, the version record
 * becomes OSVERSIONINFOEXW, and CriticalSectionStorage bytes serve in place as a CRITICAL_SECTION.
 * The static asserts tie those casts to matching sizes. Results and last-error codes pass through,
 * with BOOL turned into bool.
 */
#include "Win32Platform.h"

#include <windows.h>

namespace driverapi {

// wchar_t is two bytes on Windows, and the wide() casts depend on it.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");
static_assert(sizeof(CRITICAL_SECTION) <= sizeof(CriticalSectionStorage), "critical section room");
static_assert(sizeof(OSVERSIONINFOEXW) == sizeof(OsVersionInfoExW), "version record");

namespace {
// UTF-16 on both builds; the Win32 boundary is the only place that sees wchar_t.
const wchar_t* wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}
wchar_t* wide(char16_t* text) {
    return reinterpret_cast<wchar_t*>(text);
}
CRITICAL_SECTION* criticalSection(CriticalSectionStorage* storage) {
    return reinterpret_cast<CRITICAL_SECTION*>(storage->bytes);
}
} // namespace

ModuleHandle Win32Platform::loadLibraryEx(const char16_t* path, uint32_t flags) {
    return ::LoadLibraryExW(wide(path), nullptr, flags);
}

ProcAddress Win32Platform::getProcAddress(ModuleHandle module, const char* name) {
    // A missing name gives null, and the last error tells why.
    return reinterpret_cast<ProcAddress>(::GetProcAddress(static_cast<HMODULE>(module), name));
}

bool Win32Platform::freeLibrary(ModuleHandle module) {
    return ::FreeLibrary(static_cast<HMODULE>(module)) != FALSE;
}

uint32_t Win32Platform::getSystemDirectory(char16_t* buffer, uint32_t size) {
    return ::GetSystemDirectoryW(wide(buffer), size);
}

uint32_t Win32Platform::getFullPathName(const char16_t* path, uint32_t size, char16_t* buffer) {
    // The final null means the file-part pointer is not requested.
    return ::GetFullPathNameW(wide(path), size, wide(buffer), nullptr);
}

uint64_t Win32Platform::verSetConditionMask(uint64_t mask, uint32_t typeBit, uint8_t condition) {
    return ::VerSetConditionMask(mask, typeBit, condition);
}

bool Win32Platform::verifyVersionInfo(OsVersionInfoExW* info, uint32_t typeMask,
                                      uint64_t conditionMask) {
    // False covers both a condition that does not hold and a failed call; the last error tells
    // them apart.
    return ::VerifyVersionInfoW(reinterpret_cast<OSVERSIONINFOEXW*>(info), typeMask,
                                conditionMask) != FALSE;
}

uint32_t Win32Platform::getFileAttributes(const char16_t* path) {
    return ::GetFileAttributesW(wide(path));
}

void* Win32Platform::localAlloc(uint32_t flags, std::size_t bytes) {
    return ::LocalAlloc(flags, bytes);
}

void* Win32Platform::localFree(void* block) {
    // LocalFree returns null on success and the block itself on failure.
    return ::LocalFree(block);
}

uint32_t Win32Platform::getLastError() {
    return ::GetLastError();
}

void Win32Platform::setLastError(uint32_t code) {
    ::SetLastError(code);
}

void Win32Platform::initializeCriticalSection(CriticalSectionStorage* section) {
    ::InitializeCriticalSection(criticalSection(section));
}

void Win32Platform::enterCriticalSection(CriticalSectionStorage* section) {
    ::EnterCriticalSection(criticalSection(section));
}

void Win32Platform::leaveCriticalSection(CriticalSectionStorage* section) {
    ::LeaveCriticalSection(criticalSection(section));
}

void Win32Platform::deleteCriticalSection(CriticalSectionStorage* section) {
    ::DeleteCriticalSection(criticalSection(section));
}

} // namespace driverapi
