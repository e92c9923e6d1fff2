#include "LoaderTestSupport.h"
#include "loader/DisplayAdapter.h"
#include "loader/DriverModuleLookup.h"
#include "loader/RegistrationSources.h"

#include <algorithm>
#include <functional>

using namespace driverapi;
using namespace loadertest;

namespace {

const std::u16string kPackage = kPackageFolder;
const std::u16string kSystem32 = u"C:\\Windows\\System32";
constexpr const char16_t* kVulkan = u"SOFTWARE\\Khronos\\Vulkan\\Drivers";
constexpr const char16_t* kOpenCL = u"SOFTWARE\\Khronos\\OpenCL\\Vendors";

struct LookupCase {
    const char* name;
    std::function<void(fake::FakePlatform&)> setup;
    const char16_t* module;
    const char16_t* path; // null: no result
    uint32_t lastError;
};

void withDriverValue(fake::FakePlatform& platform, const char16_t* value,
                     const fake::RawValue& data) {
    installNvidiaDriver(platform);
    platform.setRegistryValue(kDriverKey, value, data);
}

fake::DisplayInterface adapterWithLowerFilters(std::vector<std::u16string> filters) {
    fake::DisplayInterface adapter = nvidiaAdapter();
    adapter.lowerFilters = fake::multiStringValue(filters);
    return adapter;
}

class ModuleLookupTest : public LoaderTest {};

TEST_F(ModuleLookupTest, LocateDriverModuleCases) {
    const LookupCase cases[] = {
        {"user-mode list: second string is the package copy, unchanged",
         [](fake::FakePlatform& p) {
             withDriverValue(p, u"UserModeDriverName",
                             fake::multiStringValue(
                                 {kPackage + u"\\nvldumdx.dll", kPackage + u"\\nvapi64.dll"}));
         },
         u"nvapi64.dll",
         u"C:\\Windows\\System32\\DriverStore\\FileRepository\\"
         u"nv_dispi.inf_amd64_1a2b3c\\nvapi64.dll",
         0},
        {"registered bare name lands in the system directory",
         [](fake::FakePlatform& p) {
             withDriverValue(p, u"UserModeDriverName", fake::stringValue(u"NVAPI64.DLL"));
         },
         u"nvapi64.dll", u"C:\\Windows\\System32\\NVAPI64.DLL", 0},
        {"System32\\ prefix is placed under the system directory",
         [](fake::FakePlatform& p) {
             withDriverValue(p, u"OpenGLDriverName", fake::stringValue(u"System32\\nvapi64.dll"));
         },
         u"nvapi64.dll", u"C:\\Windows\\System32\\nvapi64.dll", 0},
        {"\\SystemRoot\\System32\\ prefix of a kernel service",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addService(u"nvlddmkm", kServiceKernelDriver,
                          u"\\SystemRoot\\System32\\drivers\\x.sys");
         },
         u"x.sys", u"C:\\Windows\\System32\\drivers\\x.sys", 0},
        {"relative entry with a folder gives nothing",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addService(u"nvlddmkm", kServiceKernelDriver, u"drivers\\x.sys");
         },
         u"x.sys", nullptr, kErrorModNotFound},
        {"absolute service path of a .sys module",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addService(u"nvlddmkm", kServiceKernelDriver,
                          u"C:\\Windows\\System32\\DriverStore\\nvlddmkm.sys");
         },
         u"nvlddmkm.sys", u"C:\\Windows\\System32\\DriverStore\\nvlddmkm.sys", 0},
        {".sys skips the user-mode values and the Khronos keys",
         [](fake::FakePlatform& p) {
             withDriverValue(p, u"UserModeDriverName",
                             fake::stringValue(u"C:\\Windows\\wrong\\nvsample.sys"));
             p.addRegistryKey(kVulkan);
             p.setRegistryValue(kVulkan, u"C:\\Windows\\vulkan\\nvsample.sys", fake::dwordValue(0));
             p.setRegistryValue(kDriverKey, u"DriverSupportModules",
                                fake::multiStringValue({u"nvother.sys", u"nvsample.sys"}));
         },
         u"nvsample.sys", u"C:\\Windows\\System32\\nvsample.sys", 0},
        {"a service that is not a kernel driver never matches",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addService(u"nvlddmkm", 0x10, u"C:\\Windows\\nvsample.sys");
         },
         u"nvsample.sys", nullptr, kErrorModNotFound},
        {"both lower filters are examined, in order",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p, adapterWithLowerFilters({u"flt1", u"flt2"}));
             p.addService(u"flt1", kServiceKernelDriver, u"C:\\Windows\\flt1.sys");
             p.addService(u"flt2", kServiceKernelDriver, u"C:\\Windows\\nvsample.sys");
         },
         u"nvsample.sys", u"C:\\Windows\\nvsample.sys", 0},
        {"nvapi64 is searched as nvapi64.dll",
         [](fake::FakePlatform& p) {
             withDriverValue(p, u"UserModeDriverName", fake::stringValue(u"nvapi64.dll"));
         },
         u"nvapi64", u"C:\\Windows\\System32\\nvapi64.dll", 0},
        {"nvapi64. is looked for as nvapi64, without extension",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addFile(kPackage + u"\\nvapi64");
         },
         u"nvapi64.",
         u"C:\\Windows\\System32\\DriverStore\\FileRepository\\"
         u"nv_dispi.inf_amd64_1a2b3c\\nvapi64",
         0},
        {"Vulkan value name ending in the module",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addRegistryKey(kVulkan);
             p.setRegistryValue(kVulkan, kPackage + u"\\nvapi64.dll", fake::dwordValue(0));
         },
         u"nvapi64.dll",
         u"C:\\Windows\\System32\\DriverStore\\FileRepository\\"
         u"nv_dispi.inf_amd64_1a2b3c\\nvapi64.dll",
         0},
        {"OpenCL value name when Vulkan has none",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addRegistryKey(kVulkan);
             p.setRegistryValue(kVulkan, kPackage + u"\\nv-vk64.json", fake::dwordValue(0));
             p.addRegistryKey(kOpenCL);
             p.setRegistryValue(kOpenCL, u"C:\\Windows\\System32\\nvopencl64.dll",
                                fake::dwordValue(0));
         },
         u"nvopencl64.dll", u"C:\\Windows\\System32\\nvopencl64.dll", 0},
        {"a .json registration does not match the .dll module",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addRegistryKey(kVulkan);
             p.setRegistryValue(kVulkan, kPackage + u"\\nvicd64.json", fake::dwordValue(0));
         },
         u"nvicd64.dll", nullptr, kErrorModNotFound},
        {"user-mode value stored as REG_BINARY ends the lookup with 13",
         [](fake::FakePlatform& p) {
             withDriverValue(p, u"UserModeDriverName", fake::binaryValue({'n', 0, 'v', 0}));
             p.addRegistryKey(kVulkan);
             p.setRegistryValue(kVulkan, kPackage + u"\\nvapi64.dll", fake::dwordValue(0));
             p.addFile(kPackage + u"\\nvapi64.dll");
         },
         u"nvapi64.dll", nullptr, kErrorInvalidData},
        {"an empty user-mode value also ends it with 13",
         [](fake::FakePlatform& p) {
             withDriverValue(p, u"UserModeDriverName", fake::rawValue(kRegSz, {}));
         },
         u"nvapi64.dll", nullptr, kErrorInvalidData},
        {"support modules are the last source",
         [](fake::FakePlatform& p) {
             withDriverValue(p, u"DriverSupportModules",
                             fake::multiStringValue({u"nvxdapix.dll", u"nvapi64.dll"}));
         },
         u"nvapi64.dll", u"C:\\Windows\\System32\\nvapi64.dll", 0},
        {"nothing registered, file in the driver store folder",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addFile(kPackage + u"\\nvapi64.dll");
         },
         u"nvapi64.dll",
         u"C:\\Windows\\System32\\DriverStore\\FileRepository\\"
         u"nv_dispi.inf_amd64_1a2b3c\\nvapi64.dll",
         0},
        {"nothing registered, file absent: 126",
         [](fake::FakePlatform& p) { installNvidiaDriver(p); }, u"nvapi64.dll", nullptr,
         kErrorModNotFound},
        {"a folder of that name is not the module",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addDirectory(kPackage + u"\\nvapi64.dll");
         },
         u"nvapi64.dll", nullptr, kErrorModNotFound},
        {"a device of that name is not the module",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addFile(kPackage + u"\\nvapi64.dll", kFileAttributeDevice);
         },
         u"nvapi64.dll", nullptr, kErrorModNotFound},
        {"missing driver store folder keeps the probe's code",
         [](fake::FakePlatform& p) {
             p.addDisplayInterface(nvidiaAdapter());
             p.addRegistryKey(kDriverKey);
             p.setDriverStoreLocation(u"oem12.inf", kPackage + u"\\nv_dispi.inf");
         },
         u"nvapi64.dll", nullptr, kErrorPathNotFound},
        {"no NVIDIA adapter: nothing found",
         [](fake::FakePlatform& p) {
             fake::DisplayInterface other = nvidiaAdapter();
             other.path = kOtherInterfacePath;
             installNvidiaDriver(p, other);
             p.setRegistryValue(kDriverKey, u"UserModeDriverName",
                                fake::stringValue(u"nvapi64.dll"));
             p.addFile(kPackage + u"\\nvapi64.dll");
         },
         u"nvapi64.dll", nullptr, kErrorModNotFound},
        {"the NVIDIA adapter after another one is found",
         [](fake::FakePlatform& p) {
             fake::DisplayInterface other = nvidiaAdapter();
             other.path = kOtherInterfacePath;
             other.driverKey = fake::stringValue(u"{4d36e968-e325-11ce-bfc1-08002be10318}\\0000");
             p.addDisplayInterface(other);
             withDriverValue(p, u"UserModeDriverName", fake::stringValue(u"nvapi64.dll"));
         },
         u"nvapi64.dll", u"C:\\Windows\\System32\\nvapi64.dll", 0},
        {"a name with a backslash is refused",
         [](fake::FakePlatform& p) { installNvidiaDriver(p); }, u"..\\nvapi64.dll", nullptr,
         kErrorBadArguments},
        {"a name with a slash is refused", [](fake::FakePlatform& p) { installNvidiaDriver(p); },
         u"x/nvapi64.dll", nullptr, kErrorBadArguments},
        {"a null name is refused", [](fake::FakePlatform&) {}, nullptr, nullptr,
         kErrorBadArguments},
    };
    for (const auto& row : cases) {
        fake::FakePlatformScope fresh;
        fresh->setBuildNumber(u"19045");
        row.setup(*fresh);
        fresh->setLastError(4321);
        LocalString found = LocateDriverModule(row.module);
        EXPECT_EQ(text(found), text(row.path)) << row.name;
        EXPECT_EQ(fresh->getLastError(), row.lastError) << row.name;
        found.reset();
        expectNoLeaks(*fresh, row.name);
    }
}

TEST_F(ModuleLookupTest, BinaryUserModeValueStopsBeforeTheKhronosKeys) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    platform().setRegistryValue(kDriverKey, u"UserModeDriverName", fake::binaryValue({1}));
    platform().setRegistryValue(kDriverKey, u"DriverSupportModules",
                                fake::stringValue(u"nvapi64.dll"));
    EXPECT_EQ(LocateDriverModule(u"nvapi64.dll").get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorInvalidData);
    const auto& access = platform().registryOpenAccess();
    EXPECT_EQ(std::count(access.begin(), access.end(), kKeyRead), 0)
        << "the Khronos keys were opened";
}

TEST_F(ModuleLookupTest, SysModuleConsultsOnlyServicesAndSupportModules) {
    installNvidiaDriver(platform(), adapterWithLowerFilters({u"flt1", u"flt2"}));
    platform().setBuildNumber(u"19045");
    platform().setRegistryValue(kDriverKey, u"UserModeDriverName", fake::binaryValue({1}));
    platform().addService(u"flt1", 0x10, u"C:\\Windows\\nvsample.sys");
    EXPECT_EQ(LocateDriverModule(u"nvsample.sys").get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorModNotFound)
        << "the binary user-mode value was never read";
    EXPECT_EQ(platform().openedServices(),
              (std::vector<std::u16string>{u"nvlddmkm", u"flt1", u"flt2"}));
}

TEST_F(ModuleLookupTest, DllModuleNeverOpensServices) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    EXPECT_EQ(LocateDriverModule(u"nvapi64.dll").get(), nullptr);
    EXPECT_TRUE(platform().openedServices().empty());
    EXPECT_EQ(platform().classDevsFlags().front(), kDigcfPresent | kDigcfDeviceInterface);
}

TEST_F(ModuleLookupTest, BeforeBuild14308TheFileIsLookedForInTheSystemDirectory) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"14307");
    platform().addFile(kPackage + u"\\nvapi64.dll");
    platform().addFile(kSystem32 + u"\\nvapi64.dll");
    EXPECT_EQ(text(LocateDriverModule(u"nvapi64.dll")), u"C:\\Windows\\System32\\nvapi64.dll");
    EXPECT_EQ(platform().probedFiles(),
              (std::vector<std::u16string>{u"C:\\Windows\\System32\\nvapi64.dll"}));
}

TEST_F(ModuleLookupTest, ValueNameEnumerationSkipsAFailingIndex) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    platform().addRegistryKey(kVulkan);
    platform().setRegistryValue(kVulkan, u"C:\\a\\other.json", fake::dwordValue(0));
    platform().setRegistryValue(kVulkan, u"C:\\a\\nvapi64.dll", fake::dwordValue(0));
    platform().failCall("RegEnumValueW", kErrorMoreData, 1);
    EXPECT_EQ(text(LocateDriverModule(u"nvapi64.dll")), u"C:\\a\\nvapi64.dll");
}

TEST_F(ModuleLookupTest, ValueNameEnumerationEndsWhenThePlatformKeepsFailing) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    platform().addRegistryKey(kVulkan);
    platform().addRegistryKey(kOpenCL);
    platform().failCall("RegEnumValueW", kErrorMoreData);
    const char16_t* keys[] = {kVulkan, kOpenCL, nullptr};
    EXPECT_EQ(FindModuleInValueNames(u"nvapi64.dll", hkeyLocalMachine(), keys).get(), nullptr);
    EXPECT_EQ(platform().callCount("RegEnumValueW"), int(2 * kMaxConsecutiveEnumFailures));
}

TEST_F(ModuleLookupTest, UnreachableRegistrationKeysRecordNothing) {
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

TEST_F(ModuleLookupTest, RegistrationWithoutDriverStoreLocation) {
    // Nothing registered and the package's INF is unknown to the driver store.
    platform().addDisplayInterface(nvidiaAdapter());
    platform().addRegistryKey(kDriverKey);
    platform().setBuildNumber(u"19045");
    EXPECT_EQ(LocateDriverModule(u"nvapi64.dll").get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorModNotFound);
}

// Every platform call that can fail on the way fails once in turn: the
// lookup must still release everything and never report success without
// a path.
TEST_F(ModuleLookupTest, EveryInjectedFailureReleasesEverything) {
    const char* operations[] = {"LocalAlloc",
                                "GetSystemDirectoryW",
                                "LoadLibraryExW",
                                "GetProcAddress",
                                "RegOpenKeyExW",
                                "RegQueryValueExW",
                                "RegEnumValueW",
                                "OpenSCManagerW",
                                "OpenServiceW",
                                "QueryServiceConfigW",
                                "SetupDiGetClassDevsW",
                                "SetupDiEnumDeviceInterfaces",
                                "SetupDiGetDeviceInterfaceDetailW",
                                "SetupDiGetDeviceRegistryPropertyW",
                                "SetupDiGetDevicePropertyW",
                                "SetupGetInfDriverStoreLocationW",
                                "GetFileAttributesW"};
    for (const char* operation : operations) {
        for (int skip = 0; skip < 12; ++skip) {
            fake::FakePlatformScope fresh;
            installNvidiaDriver(*fresh, adapterWithLowerFilters({u"flt1"}));
            fresh->setBuildNumber(u"19045");
            fresh->addService(u"flt1", kServiceKernelDriver, u"C:\\Windows\\flt1.sys");
            fresh->setRegistryValue(kDriverKey, u"UserModeDriverName",
                                    fake::stringValue(u"nvwgf2umx.dll"));
            fresh->addRegistryKey(kVulkan);
            fresh->setRegistryValue(kVulkan, u"C:\\v\\nv.json", fake::dwordValue(0));
            fresh->failCall(operation, 31, 1, skip);
            for (const char16_t* module : {u"nvapi64.dll", u"nvsample.sys", u"nvapi64"}) {
                LocalString found = LocateDriverModule(module);
                if (!found) {
                    EXPECT_NE(fresh->getLastError(), 0u) << operation << " skip " << skip;
                }
            }
            expectNoLeaks(*fresh, std::string(operation) + " skip " + std::to_string(skip));
        }
    }
}

// A driver key property of a type other than a string (here four bytes of a
// DWORD, no terminator) is still read as a terminated string: no read past
// the property's bytes, and the lookup goes on with that odd key name.
TEST_F(ModuleLookupTest, DriverKeyPropertyOfAnotherTypeIsReadWithinItsBytes) {
    for (const fake::RawValue& driverKey :
         {fake::dwordValue(0x00590059), fake::binaryValue({0x59, 0x00, 0x59}),
          fake::unterminatedString(1, u"{4d36e968-e325-11ce-bfc1-08002be10318}\\0001")}) {
        fake::DisplayInterface adapter = nvidiaAdapter();
        adapter.driverKey = driverKey;
        fake::FakePlatformScope fresh;
        fresh->addDisplayInterface(adapter);
        LocalString key = DriverKeyPath(&kGuidDisplayDeviceArrival);
        ASSERT_TRUE(key);
        EXPECT_EQ(
            std::u16string(key.get()).rfind(u"SYSTEM\\CurrentControlSet\\Control\\Class\\", 0), 0u);
        key.reset();
        expectNoLeaks(*fresh, "driver key of type " + std::to_string(driverKey.type));
    }
}

} // namespace

namespace {

TEST_F(ModuleLookupTest, DriverKeyOfAnUnexpectedTypeIsStillReadWithinItsBuffer) {
    fake::DisplayInterface adapter = nvidiaAdapter();
    adapter.driverKey = fake::unterminatedString(kRegBinary, u"{x}\\0001");
    platform().addDisplayInterface(adapter);
    EXPECT_EQ(text(DriverKeyPath(&kGuidDisplayDeviceArrival)),
              u"SYSTEM\\CurrentControlSet\\Control\\Class\\{x}\\0001");
    EXPECT_EQ(platform().getLastError(), 0u);
}

TEST_F(ModuleLookupTest, DriverKeyAndStoreNeedAClass) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    EXPECT_EQ(DriverKeyPath(nullptr).get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorBadArguments);
    EXPECT_EQ(DriverStoreDirectory(nullptr).get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorBadArguments);
    EXPECT_EQ(text(DriverStoreDirectory(&kGuidDisplayDeviceArrival)), kPackage);
    EXPECT_EQ(platform().getLastError(), 0u);
}

TEST_F(ModuleLookupTest, DriverStoreBeforeBuild6000IsNotImplemented) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"5999");
    EXPECT_EQ(DriverStoreDirectory(&kGuidDisplayDeviceArrival).get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorCallNotImplemented);
}

TEST_F(ModuleLookupTest, DriverStorePathWithoutBackslashGivesNothing) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    platform().setDriverStoreLocation(u"oem12.inf", u"nv_dispi.inf");
    EXPECT_EQ(DriverStoreDirectory(&kGuidDisplayDeviceArrival).get(), nullptr);
}

} // namespace
