// The fake's own promises that the client's tests and the tool's tests
// rely on.
#include "LoaderTestSupport.h"

#include "platform/SystemEntryPoints.h"

using namespace driverapi;
using namespace loadertest;

namespace {

class FakePlatformTest : public LoaderTest {};

// Asks once with no buffer for the size including the terminator, then fills a buffer of that
// size, where the returned length must be one less; a size of 0 is shown as <failed>.
std::u16string fullPath(fake::FakePlatform& platform, const char16_t* path) {
    uint32_t size = platform.getFullPathName(path, 0, nullptr);
    if (size == 0)
        return u"<failed>";
    std::u16string buffer(size, u'\0');
    uint32_t length = platform.getFullPathName(path, size, buffer.data());
    EXPECT_EQ(length, size - 1) << narrow(path);
    buffer.resize(length);
    return buffer;
}

TEST_F(FakePlatformTest, FullPathNormalisation) {
    struct Row {
        const char16_t* path;
        const char16_t* full;
    } rows[] = {
        {u"C:\\Windows\\..\\Temp\\x.dll", u"C:\\Temp\\x.dll"},
        {u"C:\\Windows\\.\\System32\\\\x.dll", u"C:\\Windows\\System32\\x.dll"},
        {u"C:/Windows/System32/x.dll", u"C:\\Windows\\System32\\x.dll"},
        {u"C:\\..\\..\\x.dll", u"C:\\x.dll"},
        {u"x.dll", u"C:\\Users\\user\\x.dll"},
        {u"..\\x.dll", u"C:\\Users\\x.dll"},
        {u"\\x.dll", u"C:\\x.dll"},
        {u"C:\\Windows\\", u"C:\\Windows\\"},
        {u"", u"<failed>"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(fullPath(platform(), row.path), row.full) << narrow(row.path);
}

TEST_F(FakePlatformTest, InjectedFailuresCountAndSkip) {
    // With these arguments the first call passes, the next two fail and the fourth passes again,
    // and every call, failed or not, is counted.
    platform().failCall("GetFileAttributesW", 5, 2, 1);
    platform().addFile(u"C:\\a\\b.dll");
    std::vector<uint32_t> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(platform().getFileAttributes(u"C:\\a\\b.dll"));
    EXPECT_EQ(seen, (std::vector<uint32_t>{kFileAttributeArchive, kInvalidFileAttributes,
                                           kInvalidFileAttributes, kFileAttributeArchive}));
    EXPECT_EQ(platform().callCount("GetFileAttributesW"), 4);
}

// A folder that holds an added file reports as a directory and lookups ignore case; a missing file
// in an existing folder gives kErrorFileNotFound, one in a missing folder kErrorPathNotFound.
TEST_F(FakePlatformTest, FileProbesTellMissingFilesFromMissingFolders) {
    platform().addFile(u"C:\\a\\b.dll");
    EXPECT_EQ(platform().getFileAttributes(u"C:\\a"), kFileAttributeDirectory);
    EXPECT_EQ(platform().getFileAttributes(u"c:\\A\\B.DLL"), kFileAttributeArchive);
    EXPECT_EQ(platform().getFileAttributes(u"C:\\a\\c.dll"), kInvalidFileAttributes);
    EXPECT_EQ(platform().getLastError(), kErrorFileNotFound);
    EXPECT_EQ(platform().getFileAttributes(u"C:\\z\\c.dll"), kInvalidFileAttributes);
    EXPECT_EQ(platform().getLastError(), kErrorPathNotFound);
}

// A module added under a system name loads through any casing of its full system path and gives
// back the same handle; freeing it twice fails the second time, and a bare name never loads.
TEST_F(FakePlatformTest, LoaderHandsOutRegisteredModulesAndSystemLibraries) {
    auto entry = fake::exportOf(&nvidiaAdapter);
    ModuleHandle added =
        platform().addSystemModule(u"nvapi64.dll", {{"nvapi_QueryInterface", entry}});
    ModuleHandle loaded = platform().loadLibraryEx(u"C:\\WINDOWS\\system32\\NVAPI64.dll", 8);
    EXPECT_EQ(loaded, added);
    EXPECT_EQ(platform().getProcAddress(loaded, "nvapi_QueryInterface"), entry);
    EXPECT_EQ(platform().getProcAddress(loaded, "Other"), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorProcNotFound);
    EXPECT_EQ(platform().loadCount(u"C:\\Windows\\System32\\nvapi64.dll"), 1);
    EXPECT_TRUE(platform().freeLibrary(loaded));
    EXPECT_FALSE(platform().freeLibrary(loaded));
    EXPECT_EQ(platform().loadLibraryEx(u"nvapi64.dll", 0), nullptr) << "only full paths load";
    EXPECT_EQ(platform().getLastError(), kErrorModNotFound);

    // Advapi32 is built into the fake: it offers RegOpenKeyExW but not SHGetFolderPathW.
    ModuleHandle advapi = platform().loadLibraryEx(u"C:\\Windows\\System32\\Advapi32.dll", 0);
    ASSERT_NE(advapi, nullptr);
    EXPECT_NE(platform().getProcAddress(advapi, "RegOpenKeyExW"), nullptr);
    EXPECT_EQ(platform().getProcAddress(advapi, "SHGetFolderPathW"), nullptr);
    platform().freeLibrary(advapi);

    // loadRequests keeps all three requests, the first with flags 8, while moduleLoadRequests
    // lists only two of them.
    ASSERT_EQ(platform().loadRequests().size(), 3u);
    EXPECT_EQ(platform().loadRequests()[0].flags, 8u);
    EXPECT_EQ(platform().moduleLoadRequests().size(), 2u);
}

// A failed registry open returns its error code and leaves the last error at 42, while a
// successful service manager open sets the last error to 0.
TEST_F(FakePlatformTest, SetupAndServiceSuccessClearTheLastErrorRegistryDoesNotTouchIt) {
    platform().setLastError(42);
    auto module = platform().loadLibraryEx(u"C:\\Windows\\System32\\Advapi32.dll", 0);
    auto open =
        reinterpret_cast<RegOpenKeyExWFn>(platform().getProcAddress(module, "RegOpenKeyExW"));
    RegKeyHandle key = nullptr;
    EXPECT_EQ(open(hkeyLocalMachine(), u"SOFTWARE\\Missing", 0, kKeyRead, &key),
              int32_t(kErrorFileNotFound));
    EXPECT_EQ(platform().getLastError(), 42u);
    auto manager =
        reinterpret_cast<OpenSCManagerWFn>(platform().getProcAddress(module, "OpenSCManagerW"));
    auto close = reinterpret_cast<CloseServiceHandleFn>(
        platform().getProcAddress(module, "CloseServiceHandle"));
    ServiceHandle handle = manager(nullptr, nullptr, kGenericRead);
    EXPECT_EQ(platform().getLastError(), 0u);
    EXPECT_TRUE(close(handle));
    platform().freeLibrary(module);
}

} // namespace
