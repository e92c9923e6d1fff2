// The registry's registrations of a module: value names of the Khronos keys
// and values of the driver's key, read past what fails on the way.
#include "loader/RegistrationSources.h"
#include "LoaderTestSupport.h"
#include "loader/DriverModuleLookup.h"

using namespace driverapi;
using namespace loadertest;

namespace {

class RegistrationSourcesTest : public LoaderTest {};

// RegEnumValueW fails once with kErrorMoreData. Enumeration moves on to the next index instead of
// ending, and reaches the nvapi64.dll name.
TEST_F(RegistrationSourcesTest, ValueNameEnumerationSkipsAFailingIndex) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    platform().addRegistryKey(kVulkanDriversKey);
    platform().setRegistryValue(kVulkanDriversKey, u"C:\\a\\other.json", fake::dwordValue(0));
    platform().setRegistryValue(kVulkanDriversKey, u"C:\\a\\nvapi64.dll", fake::dwordValue(0));
    platform().failCall("RegEnumValueW", kErrorMoreData, 1);
    EXPECT_EQ(text(LocateDriverModule(u"nvapi64.dll")), u"C:\\a\\nvapi64.dll");
}

// Every RegEnumValueW call fails, so each key gives up after kMaxConsecutiveEnumFailures failures
// in a row. With two keys, that makes twice that many calls.
TEST_F(RegistrationSourcesTest, ValueNameEnumerationEndsWhenThePlatformKeepsFailing) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    platform().addRegistryKey(kVulkanDriversKey);
    platform().addRegistryKey(kOpenClVendorsKey);
    platform().failCall("RegEnumValueW", kErrorMoreData);
    // The key list ends at nullptr.
    const char16_t* keys[] = {kVulkanDriversKey, kOpenClVendorsKey, nullptr};
    EXPECT_EQ(FindModuleInValueNames(u"nvapi64.dll", hkeyLocalMachine(), keys).get(), nullptr);
    EXPECT_EQ(platform().callCount("RegEnumValueW"), int(2 * kMaxConsecutiveEnumFailures));
}

// A missing key, and then an Advapi32.dll the platform cannot supply, both give no result. The
// last error stays 0 in both cases, so an unreachable source records no code.
TEST_F(RegistrationSourcesTest, UnreachableRegistrationKeysRecordNothing) {
    const char16_t* values[] = {u"UserModeDriverName", nullptr};
    platform().setLastError(0);
    EXPECT_EQ(
        FindModuleInKeyValues(u"nvapi64.dll", hkeyLocalMachine(), u"SYSTEM\\Missing", values).get(),
        nullptr);
    EXPECT_EQ(platform().getLastError(), 0u);
    platform().removeSystemLibrary(u"Advapi32.dll");
    EXPECT_EQ(FindModuleInKeyValues(u"nvapi64.dll", hkeyLocalMachine(), kDriverKey, values).get(),
              nullptr);
    EXPECT_EQ(platform().getLastError(), 0u);
}

} // namespace
