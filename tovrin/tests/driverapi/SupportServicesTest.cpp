/*
 * Tests the support services the loader builds on: IsOsBuildAtLeast, which reads
 * CurrentBuildNumber from the registry and keeps a good reading; ReadKeyValueData, which fetches a
 * registry value into a LocalBlock; and the system directory path helpers. Each test runs against
 * the fake platform of the LoaderTest fixture. Loops that need an empty build cache or fresh
 * counters open a FakePlatformScope for each row, so state from one row does not carry into the
 * next.
 */
#include "LoaderTestSupport.h"
#include "loader/OsBuild.h"
#include "loader/RegistryRead.h"
#include "loader/SystemDirectory.h"

#include <cstring>
#include <string>

using namespace std::string_literals;

using namespace driverapi;
using namespace loadertest;

namespace {

// Key under HKEY_LOCAL_MACHINE that holds CurrentBuildNumber; the same key is passed to
// ReadKeyValueData directly below.
constexpr const char16_t* kCurrentVersion = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

class SupportServicesTest : public LoaderTest {};

TEST_F(SupportServicesTest, BuildNumberReadings) {
    // Each row gives the raw registry value and the expected answer against two thresholds. A
    // value that does not parse reads as 0, so it fails both thresholds.
    struct Row {
        const char* name;
        fake::RawValue value;
        bool passes14308;
        bool passes6000;
    } rows[] = {
        {"14393 passes 14308", fake::stringValue(u"14393"), true, true},
        {"14308 passes 14308", fake::stringValue(u"14308"), true, true},
        {"14307 fails 14308", fake::stringValue(u"14307"), false, true},
        {"14393a reads as 0", fake::stringValue(u"14393a"), false, false},
        {"empty string reads as 0", fake::stringValue(u""), false, false},
        {"empty value reads as 0", fake::rawValue(kRegSz, {}), false, false},
        {"number type reads as 0", fake::dwordValue(14393), false, false},
        {"expandable string is not accepted", fake::unterminatedString(kRegExpandSz, u"14393"),
         false, false},
        {"unterminated string still reads", fake::unterminatedString(kRegSz, u"19045"), true, true},
        {"odd byte count still reads",
         fake::rawValue(kRegSz, {'1', 0, '9', 0, '0', 0, '4', 0, '5', 0, 0}), true, true},
    };
    // Each row gets a fresh scope because a good reading is cached: without it, the first row's
    // 14393 would answer every later row.
    for (auto& row : rows) {
        fake::FakePlatformScope fresh;
        // The last row is 11 bytes: "19045" as UTF-16 plus one stray zero byte. It still reads as
        // 19045 and passes both thresholds.
        fresh->setRegistryValue(kCurrentVersion, u"CurrentBuildNumber", row.value);
        EXPECT_EQ(IsOsBuildAtLeast(14308), row.passes14308) << row.name;
        EXPECT_EQ(IsOsBuildAtLeast(6000), row.passes6000) << row.name;
        // Both reads must free the value buffer and close the key, even when the value is
        // rejected.
        EXPECT_EQ(fresh->liveAllocations(), 0u) << row.name;
        EXPECT_EQ(fresh->openHandles(), 0u) << row.name;
    }
}

// With no build number present, each call opens the key again, so a failed read is not cached.
TEST_F(SupportServicesTest, BuildNumberIsReadOnceButAFailedReadIsRepeated) {
    EXPECT_FALSE(IsOsBuildAtLeast(1));
    EXPECT_FALSE(IsOsBuildAtLeast(1));
    // Once 19045 is set, three more calls add only one key open: 2 + 1 = 3. That open asks for
    // query-value access only.
    EXPECT_EQ(platform().registryOpenAccess().size(), 2u) << "a missing value is read again";

    platform().setBuildNumber(u"19045");
    EXPECT_TRUE(IsOsBuildAtLeast(19045));
    EXPECT_FALSE(IsOsBuildAtLeast(19046));
    EXPECT_TRUE(IsOsBuildAtLeast(0));
    EXPECT_EQ(platform().registryOpenAccess().size(), 3u) << "a good value is read once";
    EXPECT_EQ(platform().registryOpenAccess().back(), kKeyQueryValue);
}

// With Advapi32 gone, each call retries the load by full system path with flags 0, and both calls
// fail.
TEST_F(SupportServicesTest, BuildNumberUnreadableWhenAdvapiCannotBeBound) {
    platform().setBuildNumber(u"19045");
    platform().removeSystemLibrary(u"Advapi32.dll");
    EXPECT_FALSE(IsOsBuildAtLeast(14308));
    EXPECT_FALSE(IsOsBuildAtLeast(14308));
    // Both calls tried to load it: a failed load is not remembered.
    int advapiLoads = 0;
    for (const auto& request : platform().loadRequests())
        if (request.path == u"C:\\Windows\\System32\\Advapi32.dll") {
            ++advapiLoads;
            EXPECT_EQ(request.flags, 0u);
        }
    EXPECT_EQ(advapiLoads, 2);
}

// Build 1 is cached after the first call. Advapi32 is requested once, by its full system path, and
// loaded once.
TEST_F(SupportServicesTest, SystemLibrariesAreLoadedOnceByFullPath) {
    platform().setBuildNumber(u"1");
    IsOsBuildAtLeast(2); // 1 is cached; no further reads
    IsOsBuildAtLeast(2);
    ASSERT_EQ(platform().loadRequests().size(), 1u);
    EXPECT_EQ(platform().loadRequests()[0].path, u"C:\\Windows\\System32\\Advapi32.dll");
    EXPECT_EQ(platform().loadCount(u"C:\\Windows\\System32\\Advapi32.dll"), 1);
}

// If RegQueryValueExW cannot be bound, the read returns kErrorProcNotFound and leaves the block
// empty.
TEST_F(SupportServicesTest, MissingEntryPointFailsTheReadWithTheLastError) {
    platform().setBuildNumber(u"19045");
    platform().hideSystemExport("RegQueryValueExW");
    uint32_t type = 0;
    LocalBlock<uint8_t> data;
    EXPECT_EQ(
        ReadKeyValueData(hkeyLocalMachine(), kCurrentVersion, u"CurrentBuildNumber", type, data),
        kErrorProcNotFound);
    EXPECT_FALSE(data);
}

// "C:\\" already ends in a separator, so it gets no second backslash. An empty name yields the
// directory plus a trailing backslash, and a null name yields null.
TEST_F(SupportServicesTest, SystemDirectoryFilePath) {
    struct Row {
        const char16_t* directory;
        const char16_t* name;
        const char16_t* path;
    } rows[] = {
        {u"C:\\Windows\\System32", u"Advapi32.dll", u"C:\\Windows\\System32\\Advapi32.dll"},
        {u"C:\\", u"x.dll", u"C:\\x.dll"},
        {u"C:\\Windows\\System32", u"", u"C:\\Windows\\System32\\"},
        {u"C:\\Windows\\System32", nullptr, nullptr},
    };
    for (const auto& row : rows) {
        platform().setSystemDirectory(row.directory);
        EXPECT_EQ(text(SystemDirectoryFilePath(row.name)), text(row.path)) << narrow(row.directory);
    }
}

// Whether skip is 0 or 1, both helpers return null, leave error 5 as the last error and free every
// allocation.
TEST_F(SupportServicesTest, SystemDirectoryFailuresGiveNull) {
    for (int skip : {0, 1}) {
        fake::FakePlatformScope fresh;
        fresh->failCall("GetSystemDirectoryW", 5, fake::kAlways, skip);
        EXPECT_EQ(SystemDirectoryFilePath(u"x.dll").get(), nullptr) << skip;
        fresh->failCall("GetSystemDirectoryW", 5, fake::kAlways, skip);
        EXPECT_EQ(CopySystemDirectory().get(), nullptr) << skip;
        EXPECT_EQ(fresh->getLastError(), 5u);
        EXPECT_EQ(fresh->liveAllocations(), 0u);
    }
}

// On success the last error is reset to 0, so a stale 1234 does not survive the call.
TEST_F(SupportServicesTest, CopySystemDirectoryClearsTheLastErrorFirst) {
    platform().setLastError(1234);
    EXPECT_EQ(text(CopySystemDirectory()), u"C:\\Windows\\System32");
    EXPECT_EQ(platform().getLastError(), 0u);
}

// Unterminated strings come back terminated. The multi-string "a\0b" gets a string terminator and
// a list terminator, so index 4 is zero.
TEST_F(SupportServicesTest, QueryValueDataAddsSlackBehindStrings) {
    platform().addRegistryKey(u"SOFTWARE\\Test");
    platform().setRegistryValue(u"SOFTWARE\\Test", u"Sz", fake::unterminatedString(kRegSz, u"abc"));
    platform().setRegistryValue(u"SOFTWARE\\Test", u"Multi",
                                fake::unterminatedString(kRegMultiSz, u"a\0b"s));
    platform().setRegistryValue(u"SOFTWARE\\Test", u"Empty", fake::rawValue(kRegSz, {}));
    platform().setRegistryValue(u"SOFTWARE\\Test", u"Binary", fake::binaryValue({1, 2, 3}));

    uint32_t type = 0;
    LocalBlock<uint8_t> data;
    ASSERT_EQ(ReadKeyValueData(hkeyLocalMachine(), u"SOFTWARE\\Test", u"Sz", type, data), 0u);
    EXPECT_EQ(type, kRegSz);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(data.get())), u"abc");

    ASSERT_EQ(ReadKeyValueData(hkeyLocalMachine(), u"SOFTWARE\\Test", u"Multi", type, data), 0u);
    auto* multi = reinterpret_cast<const char16_t*>(data.get());
    EXPECT_EQ(std::u16string(multi), u"a");
    EXPECT_EQ(std::u16string(multi + 2), u"b");
    EXPECT_EQ(multi[4], u'\0') << "list end";

    // Sentinel that shows the empty value leaves type untouched.
    type = 77;
    data.reset();
    ASSERT_EQ(ReadKeyValueData(hkeyLocalMachine(), u"SOFTWARE\\Test", u"Empty", type, data), 0u);
    EXPECT_EQ(type, 77u) << "an empty value leaves the type as the caller set it";
    EXPECT_FALSE(data);

    // Binary data is returned byte for byte with no extra handling.
    ASSERT_EQ(ReadKeyValueData(hkeyLocalMachine(), u"SOFTWARE\\Test", u"Binary", type, data), 0u);
    EXPECT_EQ(type, kRegBinary);
    EXPECT_EQ(std::memcmp(data.get(), "\1\2\3", 3), 0);
}

// A missing key and a missing value both return kErrorFileNotFound, not the stale last error 99.
TEST_F(SupportServicesTest, RegistryReadsReturnTheRegistryCode) {
    platform().addRegistryKey(u"SOFTWARE\\Test");
    platform().setLastError(99);
    uint32_t type = 0;
    LocalBlock<uint8_t> data;
    EXPECT_EQ(ReadKeyValueData(hkeyLocalMachine(), u"SOFTWARE\\Missing", u"x", type, data),
              kErrorFileNotFound);
    EXPECT_EQ(ReadKeyValueData(hkeyLocalMachine(), u"SOFTWARE\\Test", u"x", type, data),
              kErrorFileNotFound);
    platform().setRegistryValue(u"SOFTWARE\\Test", u"x", fake::stringValue(u"v"));
    platform().failCall("RegQueryValueExW", 5, 1, 1); // the data read fails
    // The return is the registry code from the failing data read, and no block is kept.
    EXPECT_EQ(ReadKeyValueData(hkeyLocalMachine(), u"SOFTWARE\\Test", u"x", type, data), 5u);
    EXPECT_FALSE(data);
    platform().failCall("LocalAlloc", 8, 1);
    // A LocalAlloc failure returns its code 8 and also leaves 8 as the last error.
    EXPECT_EQ(ReadKeyValueData(hkeyLocalMachine(), u"SOFTWARE\\Test", u"x", type, data), 8u);
    EXPECT_EQ(platform().getLastError(), 8u);
}

} // namespace
