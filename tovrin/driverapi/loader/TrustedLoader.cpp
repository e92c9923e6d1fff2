/*
 * Loads modules only from places this code accepts: a bare-named module from the system directory,
 * or an absolute path that, on Windows 6.1 and later, lies under the Windows or Program Files
 * folders. On recent builds, LoadDriverLibrary sends names beginning with "nv" through the driver
 * module lookup and LoadTrustedModule. It falls back to LoadSystemModule when the driver has no
 * such module. The Windows 6.1 verdict is cached in versionVerdict once computed.
 */
#include "TrustedLoader.h"

#include "BoundedCopy.h"
#include "DriverModuleLookup.h"
#include "LastError.h"
#include "OsBuild.h"
#include "QueryTwice.h"
#include "SystemDirectory.h"
#include "WideString.h"

#include <atomic>

namespace driverapi {

std::atomic<uint32_t> versionVerdict{kNotComputed};

namespace {

constexpr std::size_t kShellPathChars = 261;
constexpr int32_t kTrustedFolders[] = {kCsidlWindows, kCsidlProgramFiles, kCsidlProgramFilesX86};

bool systemOlderThan61() {
    uint32_t verdict = versionVerdict.load(std::memory_order_acquire);
    if (verdict == kNotComputed) {
        Platform& platform = currentPlatform();
        OsVersionInfoExW version{};
        version.osVersionInfoSize = sizeof(OsVersionInfoExW);
        version.majorVersion = 6;
        version.minorVersion = 1;
        version.servicePackMajor = 0;
        uint64_t mask = 0;
        mask = platform.verSetConditionMask(mask, kVerMajorVersion, kVerGreaterEqual);
        mask = platform.verSetConditionMask(mask, kVerMinorVersion, kVerGreaterEqual);
        mask = platform.verSetConditionMask(mask, kVerServicePackMajor, kVerGreaterEqual);
        // A false answer, whether the system is older or the check itself fails, is cached as
        // older than 6.1.
        bool atLeast = platform.verifyVersionInfo(
            &version, kVerMajorVersion | kVerMinorVersion | kVerServicePackMajor, mask);
        verdict = atLeast ? kAtLeast61 : kOlderThan61;
        versionVerdict.store(verdict, std::memory_order_release);
    }
    return verdict == kOlderThan61;
}

LocalString fullPathOf(const char16_t* path) {
    Platform& platform = currentPlatform();
    return QueryTwice<char16_t>(
        // The size protocol: with no room, the size needed including the terminator.
        [&] { return platform.getFullPathName(path, 0, nullptr); },
        [](uint32_t size) { return CharBytes(size); },
        [&](char16_t* buffer, uint32_t size) {
            const uint32_t length = platform.getFullPathName(path, size, buffer);
            return length != 0 && length < size;
        });
}
} // namespace

LocalString KnownFolderFilePath(int32_t folder, const char16_t* suffix) {
    if (!suffix)
        return LocalString();
    SHGetFolderPathWFn getFolderPath = boundShGetFolderPath();
    if (!getFolderPath)
        return LocalString();
    // The buffer holds 261 characters; the last one is forced to zero below in case the call fills
    // the whole buffer.
    char16_t folderPath[kShellPathChars] = {};
    if (getFolderPath(nullptr, folder, nullptr, 0, folderPath) != 0)
        return LocalString();
    folderPath[kShellPathChars - 1] = u'\0';
    // Room for the folder, a backslash, the suffix and the terminator: a 10-character folder with
    // suffix "" needs 12.
    std::size_t chars = WideLength(folderPath) + WideLength(suffix) + 2;
    LocalString path = allocateString(chars);
    if (path && (CopyChars(path.get(), chars, folderPath) != kCopyOk ||
                 AppendChars(path.get(), chars, u"\\") != kCopyOk ||
                 AppendChars(path.get(), chars, suffix) != kCopyOk))
        path.reset();
    return path;
}

bool IsTrustedModulePath(const char16_t* path) {
    // Before 6.1, every path counts as trusted, null included.
    if (systemOlderThan61())
        return true;
    if (!path)
        return false;
    // Comparing the resolved full path means relative forms and "." or ".." segments are judged by
    // where they lead.
    LocalString full = fullPathOf(path);
    if (!full)
        return false;
    for (int32_t folder : kTrustedFolders) {
        // The empty suffix yields the folder with a trailing backslash, so a sibling folder whose
        // name only begins the same way does not match.
        LocalString prefix = KnownFolderFilePath(folder, u"");
        if (!prefix)
            return false; // the remaining folders are not tried
        if (StartsWithIgnoreCase(full.get(), prefix.get()))
            return true;
    }
    return false;
}

ModuleHandle LoadTrustedModule(const char16_t* path, uint32_t flags) {
    setLastError(kErrorSuccess);
    if (!path || !IsAbsolutePath(path)) {
        setLastError(kErrorBadArguments);
        return nullptr;
    }
    if (!IsTrustedModulePath(path)) {
        setLastError(kErrorBadPathname);
        return nullptr;
    }
    return currentPlatform().loadLibraryEx(path, flags & kLoadFlagsMask);
}

ModuleHandle LoadSystemModule(const char16_t* name, uint32_t flags) {
    LocalString path = SystemDirectoryFilePath(name);
    if (!path)
        return nullptr;
    return currentPlatform().loadLibraryEx(path.get(), flags & kLoadFlagsMask);
}

ModuleHandle LoadDriverLibrary(const char16_t* name, uint32_t flags) {
    setLastError(kErrorSuccess);
    // A null name is refused like a name with a path in it.
    if (!name || HasPathSeparator(name)) {
        setLastError(kErrorBadArguments);
        return nullptr;
    }
    if (IsOsBuildAtLeast(14308) && EqualsIgnoreCaseN(name, u"nv", 2)) {
        LocalString driverPath = LocateDriverModule(name);
        // Captured at once, before any later call can change the last-error value.
        uint32_t lookupError = lastError();
        if (driverPath)
            return LoadTrustedModule(driverPath.get(), flags);
        // Only ERROR_MOD_NOT_FOUND falls through to the system directory; any other lookup failure
        // ends the load.
        if (lookupError != kErrorModNotFound)
            return nullptr;
    }
    return LoadSystemModule(name, flags);
}

} // namespace driverapi
