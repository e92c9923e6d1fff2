// The client against the real Win32 platform under Wine: no NVIDIA adapter,
// Windows 7 (build 7601) by default, and a fixture driver planted in the
// system directory, the working directory and beside this program.
#include "platform/Win32Platform.h"
#include "NvApi.h"
#include "loader/DisplayAdapter.h"
#include "loader/DriverModuleLookup.h"
#include "loader/OsBuild.h"
#include "loader/RegistrationSources.h"
#include "loader/SystemDirectory.h"
#include "loader/TrustedLoader.h"
#include "loader/WideString.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace driverapi;

namespace {

std::u16string lower(std::u16string text) {
    for (auto& c : text)
        c = AsciiToLower(c);
    return text;
}

std::u16string owned(const LocalString& text) {
    return text ? lower(text.get()) : std::u16string(u"<null>");
}

std::u16string moduleDirectory() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string text(reinterpret_cast<const char16_t*>(path));
    return text.substr(0, text.find_last_of(u'\\'));
}

std::u16string currentDirectory() {
    wchar_t path[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, path);
    return reinterpret_cast<const char16_t*>(path);
}

bool fileExists(const std::u16string& path) {
    return GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str())) !=
           INVALID_FILE_ATTRIBUTES;
}

TEST(Win32PlatformTest, BuildNumberComesFromTheRegistry) {
    EXPECT_TRUE(IsOsBuildAtLeast(7601));
    EXPECT_FALSE(IsOsBuildAtLeast(7602));
    EXPECT_FALSE(IsOsBuildAtLeast(14308));
}

TEST(Win32PlatformTest, SystemDirectoryPaths) {
    EXPECT_EQ(owned(CopySystemDirectory()), u"c:\\windows\\system32");
    EXPECT_EQ(owned(SystemDirectoryFilePath(u"Advapi32.dll")),
              u"c:\\windows\\system32\\advapi32.dll");
}

TEST(Win32PlatformTest, FullPathsAreNormalised) {
    Win32Platform platform;
    char16_t buffer[MAX_PATH] = {};
    const char16_t* path = u"C:\\Windows\\..\\Temp\\.\\x.dll";
    uint32_t size = platform.getFullPathName(path, 0, nullptr);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(platform.getFullPathName(path, MAX_PATH, buffer), size - 1);
    EXPECT_EQ(lower(buffer), u"c:\\temp\\x.dll");
}

TEST(Win32PlatformTest, ShellFolders) {
    EXPECT_EQ(owned(KnownFolderFilePath(0x24, u"")), u"c:\\windows\\");
    EXPECT_EQ(owned(KnownFolderFilePath(0x26, u"")), u"c:\\program files\\");
    EXPECT_EQ(owned(KnownFolderFilePath(0x2A, u"x.dll")), u"c:\\program files (x86)\\x.dll");
}

TEST(Win32PlatformTest, TrustedFolders) {
    struct Row {
        const char16_t* path;
        bool trusted;
    } rows[] = {
        {u"C:\\windows\\system32\\nvapi64.dll", true},
        {u"C:\\WINDOWS\\System32\\DriverStore\\x\\nvapi64.dll", true},
        {u"C:\\Program Files (x86)\\NVIDIA\\nvapi64.dll", true},
        {u"C:\\Program Files Evil\\nvapi64.dll", false},
        {u"C:\\Windows\\..\\Temp\\nvapi64.dll", false},
        {u"D:\\nvapi64.dll", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsTrustedModulePath(row.path), row.trusted);
}

// Without an NVIDIA adapter nothing is registered. The reason is whatever
// the setup library leaves behind after the fruitless search, never 0: 126
// when it clears the value (Wine does, once its prefix is set up), and then
// the lookup finds the planted copy in the system directory (build 7601).
TEST(Win32PlatformTest, WineHasNoNvidiaDriverRegistrations) {
    EXPECT_EQ(FindModuleRegistration(u"nvapi64.dll").get(), nullptr);
    uint32_t reason = GetLastError();
    EXPECT_NE(reason, 0u);
    LocalString located = LocateDriverModule(u"nvapi64.dll");
    if (reason == 126) {
        EXPECT_EQ(owned(located), u"c:\\windows\\system32\\nvapi64.dll");
        EXPECT_EQ(GetLastError(), 0u);
    } else {
        EXPECT_EQ(located.get(), nullptr);
    }
    EXPECT_EQ(LocateDriverModule(u"nvnothere.dll").get(), nullptr);
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(DriverStoreDirectory(&kGuidDisplayDeviceArrival).get(), nullptr);
}

// The registry and service entry points bound by name, against Wine's own
// registrations.
TEST(Win32PlatformTest, RegistrationSourcesReadTheRealRegistry) {
    const char16_t* currentVersion = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    const char16_t* values[] = {u"NoSuchValue", u"SystemRoot", nullptr};
    EXPECT_EQ(owned(FindModuleInKeyValues(u"windows", hkeyLocalMachine(), currentVersion, values)),
              u"c:\\windows");
    const char16_t* keys[] = {u"SOFTWARE\\NoSuchKey", currentVersion, nullptr};
    EXPECT_EQ(owned(FindModuleInValueNames(u"CurrentBuildNumber", hkeyLocalMachine(), keys)),
              u"currentbuildnumber");
    EXPECT_EQ(ServiceImageForModule(u"nvapi64.dll", u"NoSuchService").get(), nullptr);
    // Wine registers its mount manager as a kernel driver service.
    EXPECT_EQ(owned(ServiceImageForModule(u"mountmgr.sys", u"MountMgr")),
              u"c:\\windows\\system32\\drivers\\mountmgr.sys");
    EXPECT_EQ(ServiceImageForModule(u"other.sys", u"MountMgr").get(), nullptr);
}

TEST(Win32PlatformTest, DriverLibraryIsLoadedFromTheSystemDirectoryOnly) {
    // The planted copies exist, so a load along the search path would find them.
    ASSERT_TRUE(fileExists(moduleDirectory() + u"\\nvapi64.dll"));
    ASSERT_TRUE(fileExists(currentDirectory() + u"\\nvapi64.dll"));
    ASSERT_TRUE(fileExists(u"C:\\windows\\system32\\nvapi64.dll"));

    HMODULE module = static_cast<HMODULE>(LoadDriverLibrary(u"nvapi64.dll", 0));
    ASSERT_NE(module, nullptr);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    EXPECT_EQ(lower(reinterpret_cast<const char16_t*>(path)),
              u"c:\\windows\\system32\\nvapi64.dll");
    FreeLibrary(module);
}

TEST(Win32PlatformTest, EntryPointsReachTheSystemCopy) {
    ASSERT_EQ(NvAPI_Initialize(), NVAPI_OK);
    NvAPI_ShortString version = {};
    ASSERT_EQ(NvAPI_GetInterfaceVersionString(version), NVAPI_OK);
    EXPECT_STREQ(version, "system32");
    NvDRSSessionHandle session = nullptr;
    EXPECT_EQ(NvAPI_DRS_CreateSession(&session), NVAPI_NO_IMPLEMENTATION);
}

} // namespace
