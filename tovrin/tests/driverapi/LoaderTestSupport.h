// Shared fixture of the driver API client tests: a fresh fake Windows per
// test, a typical NVIDIA adapter on demand, and a leak check after every
// test (allocations, keys, service handles, device sets).
#pragma once

#include "FakePlatformScope.h"
#include "loader/PlatformOwners.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace loadertest {

constexpr const char16_t* kDriverKey =
    u"SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}\\0001";
constexpr const char16_t* kPackageFolder =
    u"C:\\Windows\\System32\\DriverStore\\FileRepository\\nv_dispi.inf_amd64_1a2b3c";
// The Khronos registrations whose value names are module paths.
constexpr const char16_t* kVulkanDriversKey = u"SOFTWARE\\Khronos\\Vulkan\\Drivers";
constexpr const char16_t* kOpenClVendorsKey = u"SOFTWARE\\Khronos\\OpenCL\\Vendors";
constexpr const char16_t* kNvidiaInterfacePath =
    u"\\\\?\\pci#ven_10de&dev_2484&subsys_146b10de&rev_a1#4&1b2a3c4d&0&0019#"
    u"{1ca05180-a699-450a-9a0c-de4fbe3ddd89}";
constexpr const char16_t* kOtherInterfacePath =
    u"\\\\?\\pci#ven_8086&dev_3e92&subsys_00000000&rev_00#3&11583659&0&10#"
    u"{1ca05180-a699-450a-9a0c-de4fbe3ddd89}";

inline std::string narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

inline std::u16string text(const char16_t* value) {
    return value ? std::u16string(value) : std::u16string(u"<null>");
}

inline std::u16string text(const driverapi::LocalString& value) {
    return text(value.get());
}

// An adapter whose service is nvlddmkm and whose package is oem12.inf.
inline fake::DisplayInterface nvidiaAdapter() {
    fake::DisplayInterface adapter;
    adapter.path = kNvidiaInterfacePath;
    adapter.service = fake::stringValue(u"nvlddmkm");
    adapter.driverKey = fake::stringValue(u"{4d36e968-e325-11ce-bfc1-08002be10318}\\0001");
    adapter.infPath = u"oem12.inf";
    return adapter;
}

// The adapter, its driver key and its package folder in the driver store.
inline void installNvidiaDriver(fake::FakePlatform& platform,
                                const fake::DisplayInterface& adapter = nvidiaAdapter()) {
    platform.addDisplayInterface(adapter);
    platform.addRegistryKey(kDriverKey);
    platform.setDriverStoreLocation(u"oem12.inf",
                                    std::u16string(kPackageFolder) + u"\\nv_dispi.inf");
    platform.addDirectory(kPackageFolder);
}

inline void expectNoLeaks(fake::FakePlatform& platform, const std::string& context) {
    EXPECT_EQ(platform.liveAllocations(), 0u) << context << ": LocalAlloc blocks leaked";
    EXPECT_EQ(platform.openHandles(), 0u)
        << context << ": keys, service handles or device sets left open";
    EXPECT_EQ(platform.badFrees(), 0) << context << ": LocalFree of an unknown block";
    EXPECT_EQ(platform.nonZeroFilledAllocations(), 0)
        << context << ": allocation without LMEM_ZEROINIT";
}

class LoaderTest : public ::testing::Test {
protected:
    fake::FakePlatform& platform() { return fake_.platform(); }
    void TearDown() override { expectNoLeaks(platform(), "after the test"); }

    fake::FakePlatformScope fake_;
};

} // namespace loadertest
