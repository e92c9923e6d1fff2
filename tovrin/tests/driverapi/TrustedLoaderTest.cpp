/*
 * Tests LoadDriverLibrary, which loads a named driver module either from the path the installed
 * display driver registers or from the system directory, together with the path check
 * IsTrustedModulePath it relies on. The loadRows table drives a parameterised suite. Each row sets
 * a build number and a registration, then checks the single module load made, the last error left
 * and whether the driver's device list was queried. From build 14308, and only for names starting
 * with "nv" in any case, the registration is consulted first; other builds, an unreadable build
 * and other names go straight to the system copy. Later tests cover flag masking, folder prefixes,
 * the pre-Windows 7 verdict, LoadTrustedModule and KnownFolderFilePath.
 */
#include "loader/TrustedLoader.h"
#include "LoaderTestSupport.h"
#include "loader/WideString.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace driverapi;
using namespace loadertest;

namespace {

// kSystemCopy is the fallback load target. kPackageCopy is the copy inside the driver's package
// folder.
const std::u16string kPackage = kPackageFolder;
const std::u16string kSystemCopy = u"C:\\Windows\\System32\\nvapi64.dll";
const std::u16string kPackageCopy = kPackage + u"\\nvapi64.dll";

// Registers a multi-string whose first entry is another module, so the lookup must scan past it to
// reach entry.
void registerUserModeDriver(fake::FakePlatform& platform, const std::u16string& entry) {
    installNvidiaDriver(platform);
    platform.setRegistryValue(kDriverKey, u"UserModeDriverName",
                              fake::multiStringValue({u"nvldumdx.dll", entry}));
}

// A build number and a registration; what LoadDriverLibrary loads, the last
// error it leaves, and whether it asked where the display driver keeps the
// module.
struct LoadCase {
    const char* name;
    const char16_t* build; // null: no build number in the registry
    std::function<void(fake::FakePlatform&)> setup;
    // Name passed to LoadDriverLibrary. It may be null or contain path separators.
    const char16_t* module;
    std::u16string loaded; // empty: nothing loaded
    uint32_t lastError;
    // True when the device list was queried, which the test sees as a non-empty classDevsFlags.
    bool consultsDriver;
};

// Lets gtest print only the row name when a parameterised case fails.
void PrintTo(const LoadCase& row, std::ostream* os) {
    *os << row.name;
}

std::vector<LoadCase> loadRows() {
    return {
        {"RegisteredPackageCopyIsLoadedOn14308", u"14308",
         [](fake::FakePlatform& p) { registerUserModeDriver(p, kPackageCopy); }, u"nvapi64.dll",
         kPackageCopy, 0, true},
        {"CapitalNvQualifiesToo", u"19045",
         [](fake::FakePlatform& p) { registerUserModeDriver(p, kPackageCopy); }, u"NVAPI64.DLL",
         kPackageCopy, 0, true},
        {"Build14307LoadsTheSystemCopyWithoutAskingTheDriver", u"14307",
         [](fake::FakePlatform& p) { registerUserModeDriver(p, kPackageCopy); }, u"nvapi64.dll",
         kSystemCopy, 0, false},
        {"UnreadableBuildLoadsTheSystemCopy", nullptr,
         [](fake::FakePlatform& p) { registerUserModeDriver(p, kPackageCopy); }, u"nvapi64.dll",
         kSystemCopy, 0, false},
        {"NameNotStartingWithNvLoadsTheSystemCopy", u"19045",
         [](fake::FakePlatform& p) {
             // The module exists in the package and in the system directory. The system copy is
             // still chosen because the name lacks the "nv" prefix.
             registerUserModeDriver(p, kPackage + u"\\xapi64.dll");
             p.addModule(kPackage + u"\\xapi64.dll", {});
             p.addSystemModule(u"xapi64.dll", {});
         },
         u"xapi64.dll", u"C:\\Windows\\System32\\xapi64.dll", 0, false},
        {"PathOutsideTheTrustedFoldersIsRefusedWithoutFallback", u"19045",
         [](fake::FakePlatform& p) { registerUserModeDriver(p, u"D:\\drivers\\nvapi64.dll"); },
         u"nvapi64.dll", u"", kErrorBadPathname, true},
        {"UserFolderIsNotTrusted", u"19045",
         [](fake::FakePlatform& p) {
             // A user profile folder is not among the accepted folders, so the registered path is
             // refused and no fallback follows.
             registerUserModeDriver(p, u"C:\\Users\\user\\AppData\\nvapi64.dll");
         },
         u"nvapi64.dll", u"", kErrorBadPathname, true},
        {"ProgramFilesX86IsTrustedThroughTheThirdFolder", u"19045",
         [](fake::FakePlatform& p) {
             // Program Files (x86) is matched as the third accepted folder.
             registerUserModeDriver(p, u"C:\\Program Files (x86)\\NVIDIA\\nvapi64.dll");
         },
         u"nvapi64.dll", u"C:\\Program Files (x86)\\NVIDIA\\nvapi64.dll", 0, true},
        {"ProgramFilesEvilIsNotProgramFiles", u"19045",
         [](fake::FakePlatform& p) {
             // The folder prefix must end at a separator, so "Program Files Evil" does not match
             // "Program Files".
             registerUserModeDriver(p, u"C:\\Program Files Evil\\nvapi64.dll");
         },
         u"nvapi64.dll", u"", kErrorBadPathname, true},
        {"LookupFailureOtherThanModuleNotFoundGivesUp", u"19045",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             // A binary value where a multi-string is expected makes the lookup fail with
             // kErrorInvalidData. Only kErrorModNotFound falls back to the system copy; this code
             // gives up.
             p.setRegistryValue(kDriverKey, u"UserModeDriverName", fake::binaryValue({1}));
         },
         u"nvapi64.dll", u"", kErrorInvalidData, true},
        // A successful load leaves the lookup's code.
        {"DriverWithoutTheModuleFallsBackToTheSystemCopy", u"19045",
         [](fake::FakePlatform& p) { installNvidiaDriver(p); }, u"nvapi64.dll", kSystemCopy,
         kErrorModNotFound, true},
        {"NoNvidiaAdapterFallsBackToTheSystemCopy", u"19045", [](fake::FakePlatform&) {},
         u"nvapi64.dll", kSystemCopy, kErrorModNotFound, true},
        {"BackslashInTheNameIsRefusedBeforeAnything", u"19045",
         [](fake::FakePlatform& p) { registerUserModeDriver(p, kPackageCopy); }, u"..\\nvapi64.dll",
         u"", kErrorBadArguments, false},
        {"SlashInTheNameIsRefusedBeforeAnything", u"19045",
         [](fake::FakePlatform& p) { registerUserModeDriver(p, kPackageCopy); }, u"x/nvapi64.dll",
         u"", kErrorBadArguments, false},
        {"NullNameIsRefused", u"19045", [](fake::FakePlatform&) {}, nullptr, u"",
         kErrorBadArguments, false},
        {"MissingSystemCopyLeavesTheLoadersCode", u"14307", [](fake::FakePlatform&) {},
         u"nvmissing.dll", u"", kErrorModNotFound, false},
    };
}

class TrustedLoaderTest : public LoaderTest {};

// The fixture's leak check covers each row too.
class TrustedLoaderCases : public LoaderTest, public ::testing::WithParamInterface<LoadCase> {};

// A module is planted at every candidate path, so the outcome depends only on which path is
// chosen, not on whether a file exists.
TEST_P(TrustedLoaderCases, LoadDriverLibrary) {
    const LoadCase& row = GetParam();
    if (row.build)
        platform().setBuildNumber(row.build);
    platform().addModule(kSystemCopy, {});
    platform().addModule(kPackageCopy, {});
    platform().addModule(u"D:\\drivers\\nvapi64.dll", {});
    platform().addModule(u"C:\\Users\\user\\AppData\\nvapi64.dll", {});
    platform().addModule(u"C:\\Program Files Evil\\nvapi64.dll", {});
    platform().addModule(u"C:\\Program Files (x86)\\NVIDIA\\nvapi64.dll", {});
    row.setup(platform());

    ModuleHandle module = LoadDriverLibrary(row.module, 0);
    auto loads = platform().moduleLoadRequests();
    EXPECT_EQ(platform().getLastError(), row.lastError);
    // A non-empty classDevsFlags shows that the display device lookup ran.
    EXPECT_EQ(!platform().classDevsFlags().empty(), row.consultsDriver);
    if (row.loaded.empty()) {
        EXPECT_EQ(module, nullptr);
        // With nothing loaded, either no load was attempted or the last attempted path holds no
        // loaded module.
        EXPECT_TRUE(loads.empty() || platform().loadCount(loads.back().path) == 0);
    } else {
        EXPECT_NE(module, nullptr);
        // Exactly one load: a successful registered load is never followed by a fallback load.
        EXPECT_EQ(loads.size(), 1u);
        if (!loads.empty()) {
            EXPECT_EQ(loads[0].path, row.loaded);
        }
    }
    if (module)
        platform().freeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(Rows, TrustedLoaderCases, ::testing::ValuesIn(loadRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// The bits of 0x1F08 are cleared and all others pass. 0xFFFFFFFF becomes 0xFFFFE0F7, which is
// ~0x1F08, and 0x100 is dropped from 0x122 because it lies in that mask.
TEST_F(TrustedLoaderTest, SearchLocationFlagsAreClearedAndOthersPassThrough) {
    struct Row {
        uint32_t given;
        uint32_t passed;
    } rows[] = {
        {0, 0}, {0x8, 0}, {0x1F08, 0}, {0xFFFFFFFF, 0xFFFFE0F7}, {0x2 | 0x20 | 0x100, 0x2 | 0x20},
    };
    for (const auto& row : rows) {
        // Build 14307 takes the system-copy path and 19045 takes the registered path, so both
        // loads are checked for masking.
        for (const char16_t* build : {u"14307", u"19045"}) {
            fake::FakePlatformScope fresh;
            fresh->setBuildNumber(build);
            registerUserModeDriver(*fresh, kPackageCopy);
            fresh->addModule(kPackageCopy, {});
            fresh->addModule(kSystemCopy, {});
            ModuleHandle module = LoadDriverLibrary(u"nvapi64.dll", row.given);
            ASSERT_NE(module, nullptr);
            auto loads = fresh->moduleLoadRequests();
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(loads[0].flags, row.passed) << std::hex << row.given;
            fresh->freeLibrary(module);
        }
    }
}

// Every load request, including helper libraries, uses an absolute path. Only the driver module
// itself is exempt from the flags-0 check.
TEST_F(TrustedLoaderTest, SystemLibrariesAreLoadedWithoutFlagsByFullPath) {
    platform().setBuildNumber(u"19045");
    registerUserModeDriver(platform(), kPackageCopy);
    platform().addModule(kPackageCopy, {});
    ModuleHandle module = LoadDriverLibrary(u"nvapi64.dll", 0x1F08);
    ASSERT_NE(module, nullptr);
    for (const auto& request : platform().loadRequests()) {
        EXPECT_TRUE(IsAbsolutePath(request.path.c_str())) << narrow(request.path);
        if (request.path != kPackageCopy) {
            EXPECT_EQ(request.flags, 0u) << narrow(request.path);
        }
    }
    platform().freeLibrary(module);
}

struct TrustCase {
    const char16_t* path;
    bool trusted;
};

// Paths are made absolute and ".." is resolved before a case-insensitive prefix match. The folder
// must be followed by a separator, forward slashes count, the bare folder itself fails, and a
// relative name resolves against the current directory.
TEST_F(TrustedLoaderTest, TrustedFolderPrefixTest) {
    const TrustCase cases[] = {
        {u"C:\\Windows\\System32\\nvapi64.dll", true},
        {u"c:\\WINDOWS\\system32\\DriverStore\\x\\nvapi64.dll", true},
        {u"C:\\Windows\\nvapi64.dll", true},
        {u"C:\\WindowsApps\\nvapi64.dll", false},
        {u"C:\\Windows", false},
        {u"C:\\Windows\\..\\Temp\\x.dll", false},
        {u"C:\\Temp\\..\\Windows\\x.dll", true},
        {u"C:/Windows/System32/x.dll", true},
        {u"C:\\Program Files\\NVIDIA\\x.dll", true},
        {u"C:\\Program Files (x86)\\NVIDIA\\x.dll", true},
        {u"C:\\Program Files Evil\\x.dll", false},
        {u"C:\\Program Files (x86) Evil\\x.dll", false},
        {u"D:\\Windows\\x.dll", false},
        {u"\\\\server\\share\\Windows\\x.dll", false},
        {u"x.dll", false}, // relative to C:\Users\user
        {nullptr, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsTrustedModulePath(row.path), row.trusted) << narrow(text(row.path));
}

// Without the Windows shell folder, even Program Files paths fail: that folder lookup is needed
// before any other folder is matched.
TEST_F(TrustedLoaderTest, WithoutTheWindowsFolderNothingIsTrusted) {
    platform().removeShellFolder(kCsidlWindows);
    EXPECT_FALSE(IsTrustedModulePath(u"C:\\Program Files\\NVIDIA\\x.dll"));
    EXPECT_FALSE(IsTrustedModulePath(u"C:\\Windows\\x.dll"));
}

// A GetFullPathNameW failure, with or without one call skipped, rejects the path. The failure is
// not cached, because the same path passes once calls succeed.
TEST_F(TrustedLoaderTest, FullPathFailuresAreNotTrusted) {
    platform().failCall("GetFullPathNameW", 5, 1);
    EXPECT_FALSE(IsTrustedModulePath(u"C:\\Windows\\x.dll"));
    platform().failCall("GetFullPathNameW", 5, 1, 1);
    EXPECT_FALSE(IsTrustedModulePath(u"C:\\Windows\\x.dll"));
    EXPECT_TRUE(IsTrustedModulePath(u"C:\\Windows\\x.dll"));
}

// The Windows version, and whether every path is trusted on it.
struct VersionCase {
    const char* name;
    std::function<void(fake::FakePlatform&)> setup;
    bool trustsAll;
};

void PrintTo(const VersionCase& row, std::ostream* os) {
    *os << row.name;
}

class TrustVerdictCases : public LoaderTest, public ::testing::WithParamInterface<VersionCase> {};

// Before Windows 7 every path is accepted, and the same holds when VerifyVersionInfoW fails. The
// verdict is queried once across both calls.
TEST_P(TrustVerdictCases, OlderThanWindows7TrustsEveryPath) {
    const VersionCase& row = GetParam();
    row.setup(platform());
    EXPECT_EQ(IsTrustedModulePath(u"D:\\anywhere\\x.dll"), row.trustsAll);
    EXPECT_EQ(IsTrustedModulePath(u"C:\\Windows\\x.dll"), true);
    ASSERT_EQ(platform().versionQueries().size(), 1u) << "verdict computed once";
    const fake::VersionQuery& query = platform().versionQueries()[0];
    EXPECT_EQ(query.info.osVersionInfoSize, 284u);
    // The query requires at least version 6.1 with service pack 0, each compared as
    // greater-or-equal.
    EXPECT_EQ(query.info.majorVersion, 6u);
    EXPECT_EQ(query.info.minorVersion, 1u);
    EXPECT_EQ(query.info.servicePackMajor, 0u);
    EXPECT_EQ(query.typeMask, 0x23u);
    // VER_GREATER_EQUAL for minor (bits 0-2), major (3-5), service pack major (15-17).
    EXPECT_EQ(query.conditionMask, (3ull << 0) | (3ull << 3) | (3ull << 15));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TrustVerdictCases,
    ::testing::Values(
        VersionCase{"Vista", [](fake::FakePlatform& p) { p.setOsVersion(6, 0, 2); }, true},
        VersionCase{"Windows7", [](fake::FakePlatform& p) { p.setOsVersion(6, 1, 0); }, false},
        VersionCase{"Windows10", [](fake::FakePlatform& p) { p.setOsVersion(10, 0); }, false},
        VersionCase{"VersionCheckFails",
                    [](fake::FakePlatform& p) { p.failCall("VerifyVersionInfoW", 87); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// LoadTrustedModule rejects null and relative paths with kErrorBadArguments and paths outside the
// accepted folders with kErrorBadPathname. A missing module gives the loader's kErrorModNotFound.
TEST_F(TrustedLoaderTest, LoadTrustedModuleChecks) {
    platform().addModule(u"C:\\Windows\\x.dll", {});
    struct Row {
        const char16_t* path;
        bool loads;
        uint32_t lastError;
    } rows[] = {
        {u"C:\\Windows\\x.dll", true, 0},
        {u"Windows\\x.dll", false, kErrorBadArguments},
        {nullptr, false, kErrorBadArguments},
        {u"C:\\Temp\\x.dll", false, kErrorBadPathname},
        {u"C:\\Windows\\missing.dll", false, kErrorModNotFound},
    };
    for (const auto& row : rows) {
        // Preset 77 shows that a successful load resets the last error to 0.
        platform().setLastError(77);
        ModuleHandle module = LoadTrustedModule(row.path, 0);
        EXPECT_EQ(module != nullptr, row.loads) << narrow(text(row.path));
        EXPECT_EQ(platform().getLastError(), row.lastError) << narrow(text(row.path));
        if (module)
            platform().freeLibrary(module);
    }
}

// An empty name yields the folder plus a trailing backslash. A null name, the unknown folder id
// 0x7777 or a failing SHGetFolderPathW all give null.
TEST_F(TrustedLoaderTest, KnownFolderFilePath) {
    EXPECT_EQ(text(KnownFolderFilePath(kCsidlWindows, u"")), u"C:\\Windows\\");
    EXPECT_EQ(text(KnownFolderFilePath(kCsidlProgramFiles, u"NVIDIA")),
              u"C:\\Program Files\\NVIDIA");
    EXPECT_EQ(KnownFolderFilePath(kCsidlWindows, nullptr).get(), nullptr);
    EXPECT_EQ(KnownFolderFilePath(0x7777, u"").get(), nullptr);
    platform().failCall("SHGetFolderPathW", 0x80004005, 1);
    EXPECT_EQ(KnownFolderFilePath(kCsidlWindows, u"").get(), nullptr);
}

// The export is looked up only right after Shell32 loads, so the second call returns null without
// loading Shell32 or calling GetProcAddress again.
TEST_F(TrustedLoaderTest, ShellEntryIsLookedUpOnlyRightAfterLoading) {
    platform().hideSystemExport("SHGetFolderPathW");
    EXPECT_EQ(KnownFolderFilePath(kCsidlWindows, u"").get(), nullptr);
    EXPECT_EQ(KnownFolderFilePath(kCsidlWindows, u"").get(), nullptr);
    EXPECT_EQ(platform().callCount("GetProcAddress"), 1);
    EXPECT_EQ(platform().loadCount(u"C:\\Windows\\System32\\Shell32.dll"), 1);
}

// A failed Shell32 load is not remembered: the second call loads it and succeeds.
TEST_F(TrustedLoaderTest, ShellLibraryThatFailsToLoadIsTriedAgain) {
    platform().failCall("LoadLibraryExW", kErrorModNotFound, 1);
    EXPECT_EQ(KnownFolderFilePath(kCsidlWindows, u"").get(), nullptr);
    EXPECT_EQ(text(KnownFolderFilePath(kCsidlWindows, u"")), u"C:\\Windows\\");
}

} // namespace
