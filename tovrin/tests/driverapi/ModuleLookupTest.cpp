// Where the display driver keeps a module: the registration sources in their
// order, the driver store folder last, and what ends the search early.
#include "LoaderTestSupport.h"
#include "loader/DriverModuleLookup.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

using namespace driverapi;
using namespace loadertest;

namespace {

// The driver store folder that installNvidiaDriver creates. kPackageCopy, the module inside it,
// serves both as a registered path and as a file the folder probe can find.
const std::u16string kPackage = kPackageFolder;
const std::u16string kSystem32 = u"C:\\Windows\\System32";
const std::u16string kPackageCopy = kPackage + u"\\nvapi64.dll";

// One machine and one module name; the lookup's answer and last error.
struct LookupCase {
    // Becomes the test name through the generator at INSTANTIATE_TEST_SUITE_P, so it must be
    // unique and made of letters and digits.
    const char* name;
    // Runs after the build number is set and before the last error is seeded, so any code it
    // leaves as the last error is overwritten by the seed.
    std::function<void(fake::FakePlatform&)> setup;
    const char16_t* module;
    // Compared through text(), where null reads as "<null>".
    const char16_t* path; // null: no result
    // Checked against the seed 4321 set before the call. Success rows expect 0, so a successful
    // lookup must clear the code; failure rows expect the lookup's own code.
    uint32_t lastError;
};

// googletest prints parameters through this on failure; without it a row, which holds a
// std::function, would print as raw bytes.
void PrintTo(const LookupCase& row, std::ostream* os) {
    *os << row.name;
}

// Installs the whole typical driver, then puts one value under its class key kDriverKey.
void withDriverValue(fake::FakePlatform& platform, const char16_t* value,
                     const fake::RawValue& data) {
    installNvidiaDriver(platform);
    platform.setRegistryValue(kDriverKey, value, data);
}

// Filter names are service names. The lookup opens them after the adapter's own service, in list
// order, as SysModuleConsultsOnlyServicesAndSupportModules checks.
fake::DisplayInterface adapterWithLowerFilters(std::vector<std::u16string> filters) {
    fake::DisplayInterface adapter = nvidiaAdapter();
    adapter.lowerFilters = fake::multiStringValue(filters);
    return adapter;
}

std::vector<LookupCase> lookupRows() {
    return {
        {"PackageCopyIsTheSecondStringOfTheUserModeList",
         [](fake::FakePlatform& p) {
             // Only the second string names nvapi64.dll, so each string of a multi-string value is
             // compared, and the matching absolute path comes back unchanged.
             withDriverValue(p, u"UserModeDriverName",
                             fake::multiStringValue({kPackage + u"\\nvldumdx.dll", kPackageCopy}));
         },
         u"nvapi64.dll",
         u"C:\\Windows\\System32\\DriverStore\\FileRepository\\"
         u"nv_dispi.inf_amd64_1a2b3c\\nvapi64.dll",
         0},
        {"RegisteredBareNameLandsInTheSystemDirectory",
         [](fake::FakePlatform& p) {
             // Matching ignores case, and the answer keeps the registered spelling, joined to the
             // system directory C:\Windows\System32.
             withDriverValue(p, u"UserModeDriverName", fake::stringValue(u"NVAPI64.DLL"));
         },
         u"nvapi64.dll", u"C:\\Windows\\System32\\NVAPI64.DLL", 0},
        {"System32PrefixIsPlacedUnderTheSystemDirectory",
         [](fake::FakePlatform& p) {
             // OpenGLDriverName is consulted too. A leading System32 folder ends up as
             // C:\Windows\System32\nvapi64.dll, not as System32 twice.
             withDriverValue(p, u"OpenGLDriverName", fake::stringValue(u"System32\\nvapi64.dll"));
         },
         u"nvapi64.dll", u"C:\\Windows\\System32\\nvapi64.dll", 0},
        {"SystemRootPrefixOfAKernelService",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             // The adapter's service nvlddmkm is a kernel driver whose image path starts with
             // \SystemRoot. That prefix becomes C:\Windows, giving
             // C:\Windows\System32\drivers\x.sys.
             p.addService(u"nvlddmkm", kServiceKernelDriver,
                          u"\\SystemRoot\\System32\\drivers\\x.sys");
         },
         u"x.sys", u"C:\\Windows\\System32\\drivers\\x.sys", 0},
        {"RelativeServiceEntryWithAFolderGivesNothing",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             // A relative image path that contains a folder is joined to no directory, so the row
             // gives no result and kErrorModNotFound.
             p.addService(u"nvlddmkm", kServiceKernelDriver, u"drivers\\x.sys");
         },
         u"x.sys", nullptr, kErrorModNotFound},
        {"AbsoluteServicePathOfASysModule",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             // An absolute image path whose file name matches is returned as it stands.
             p.addService(u"nvlddmkm", kServiceKernelDriver,
                          u"C:\\Windows\\System32\\DriverStore\\nvlddmkm.sys");
         },
         u"nvlddmkm.sys", u"C:\\Windows\\System32\\DriverStore\\nvlddmkm.sys", 0},
        {"SysModuleSkipsTheUserModeValuesAndTheKhronosKeys",
         [](fake::FakePlatform& p) {
             // The user-mode value and the Vulkan value name both end in nvsample.sys, but in
             // wrong folders. The expected answer comes only from DriverSupportModules, with its
             // bare name placed in the system directory.
             withDriverValue(p, u"UserModeDriverName",
                             fake::stringValue(u"C:\\Windows\\wrong\\nvsample.sys"));
             p.addRegistryKey(kVulkanDriversKey);
             p.setRegistryValue(kVulkanDriversKey, u"C:\\Windows\\vulkan\\nvsample.sys",
                                fake::dwordValue(0));
             p.setRegistryValue(kDriverKey, u"DriverSupportModules",
                                fake::multiStringValue({u"nvother.sys", u"nvsample.sys"}));
         },
         u"nvsample.sys", u"C:\\Windows\\System32\\nvsample.sys", 0},
        {"ServiceThatIsNotAKernelDriverNeverMatches",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             // 0x10 differs from kServiceKernelDriver. The image path is not matched, although its
             // file name is the module's.
             p.addService(u"nvlddmkm", 0x10, u"C:\\Windows\\nvsample.sys");
         },
         u"nvsample.sys", nullptr, kErrorModNotFound},
        {"BothLowerFiltersAreExaminedInOrder",
         [](fake::FakePlatform& p) {
             // flt1's path does not match, so the search goes on to flt2, whose path is the
             // answer.
             installNvidiaDriver(p, adapterWithLowerFilters({u"flt1", u"flt2"}));
             p.addService(u"flt1", kServiceKernelDriver, u"C:\\Windows\\flt1.sys");
             p.addService(u"flt2", kServiceKernelDriver, u"C:\\Windows\\nvsample.sys");
         },
         u"nvsample.sys", u"C:\\Windows\\nvsample.sys", 0},
        {"NameWithoutExtensionIsSearchedAsDll",
         [](fake::FakePlatform& p) {
             // The extensionless request is settled to nvapi64.dll before matching, so the
             // registered nvapi64.dll answers it.
             withDriverValue(p, u"UserModeDriverName", fake::stringValue(u"nvapi64.dll"));
         },
         u"nvapi64", u"C:\\Windows\\System32\\nvapi64.dll", 0},
        {"TrailingDotMeansNoExtension",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             // The trailing dot asks for a file with no extension. Nothing is registered, so the
             // package-folder probe finds nvapi64 there.
             p.addFile(kPackage + u"\\nvapi64");
         },
         u"nvapi64.",
         u"C:\\Windows\\System32\\DriverStore\\FileRepository\\"
         u"nv_dispi.inf_amd64_1a2b3c\\nvapi64",
         0},
        {"VulkanValueNameEndingInTheModule",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addRegistryKey(kVulkanDriversKey);
             // The value name itself is the registered path. No file is added, so a registration
             // is returned without its file existing.
             p.setRegistryValue(kVulkanDriversKey, kPackageCopy, fake::dwordValue(0));
         },
         u"nvapi64.dll",
         u"C:\\Windows\\System32\\DriverStore\\FileRepository\\"
         u"nv_dispi.inf_amd64_1a2b3c\\nvapi64.dll",
         0},
        {"OpenClValueNameWhenVulkanHasNone",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addRegistryKey(kVulkanDriversKey);
             // The only Vulkan name ends in .json and does not match, so the OpenCL key is read
             // next and answers.
             p.setRegistryValue(kVulkanDriversKey, kPackage + u"\\nv-vk64.json",
                                fake::dwordValue(0));
             p.addRegistryKey(kOpenClVendorsKey);
             p.setRegistryValue(kOpenClVendorsKey, u"C:\\Windows\\System32\\nvopencl64.dll",
                                fake::dwordValue(0));
         },
         u"nvopencl64.dll", u"C:\\Windows\\System32\\nvopencl64.dll", 0},
        {"JsonRegistrationDoesNotMatchTheDll",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             p.addRegistryKey(kVulkanDriversKey);
             // The whole file name, extension included, must match: nvicd64.json is not
             // nvicd64.dll, and the folder holds no such file.
             p.setRegistryValue(kVulkanDriversKey, kPackage + u"\\nvicd64.json",
                                fake::dwordValue(0));
         },
         u"nvicd64.dll", nullptr, kErrorModNotFound},
        // Even with a Khronos registration and the file in the package.
        {"BinaryUserModeValueEndsTheLookupAsInvalidData",
         [](fake::FakePlatform& p) {
             // A binary-typed value stops the lookup with kErrorInvalidData. It stops ahead of the
             // Khronos registration and the package file, either of which would otherwise answer.
             withDriverValue(p, u"UserModeDriverName", fake::binaryValue({'n', 0, 'v', 0}));
             p.addRegistryKey(kVulkanDriversKey);
             p.setRegistryValue(kVulkanDriversKey, kPackageCopy, fake::dwordValue(0));
             p.addFile(kPackageCopy);
         },
         u"nvapi64.dll", nullptr, kErrorInvalidData},
        {"EmptyUserModeValueEndsTheLookupAsInvalidData",
         [](fake::FakePlatform& p) {
             // A string-typed value with no data bytes is invalid as well; it is not treated as an
             // empty list.
             withDriverValue(p, u"UserModeDriverName", fake::rawValue(kRegSz, {}));
         },
         u"nvapi64.dll", nullptr, kErrorInvalidData},
        {"SupportModulesAreTheLastSource",
         [](fake::FakePlatform& p) {
             // With no other registration, the second entry of DriverSupportModules answers,
             // placed in the system directory.
             withDriverValue(p, u"DriverSupportModules",
                             fake::multiStringValue({u"nvxdapix.dll", u"nvapi64.dll"}));
         },
         u"nvapi64.dll", u"C:\\Windows\\System32\\nvapi64.dll", 0},
        {"UnregisteredFileInTheDriverStoreFolder",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             // Nothing is registered; the driver store folder probe finds the file.
             p.addFile(kPackageCopy);
         },
         u"nvapi64.dll",
         u"C:\\Windows\\System32\\DriverStore\\FileRepository\\"
         u"nv_dispi.inf_amd64_1a2b3c\\nvapi64.dll",
         0},
        {"UnregisteredAndAbsentIsModuleNotFound",
         [](fake::FakePlatform& p) { installNvidiaDriver(p); }, u"nvapi64.dll", nullptr,
         kErrorModNotFound},
        {"FolderOfThatNameIsNotTheModule",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             // The probe rejects a directory at the module's path.
             p.addDirectory(kPackageCopy);
         },
         u"nvapi64.dll", nullptr, kErrorModNotFound},
        {"DeviceOfThatNameIsNotTheModule",
         [](fake::FakePlatform& p) {
             installNvidiaDriver(p);
             // An entry whose attributes mark a device is rejected too.
             p.addFile(kPackageCopy, kFileAttributeDevice);
         },
         u"nvapi64.dll", nullptr, kErrorModNotFound},
        {"MissingDriverStoreFolderKeepsTheProbesCode",
         [](fake::FakePlatform& p) {
             // This is installNvidiaDriver without addDirectory: the store location is known but
             // the folder is missing. The probe's kErrorPathNotFound is kept rather than turned
             // into kErrorModNotFound.
             p.addDisplayInterface(nvidiaAdapter());
             p.addRegistryKey(kDriverKey);
             p.setDriverStoreLocation(u"oem12.inf", kPackage + u"\\nv_dispi.inf");
         },
         u"nvapi64.dll", nullptr, kErrorPathNotFound},
        {"NoNvidiaAdapterFindsNothing",
         [](fake::FakePlatform& p) {
             // The same adapter is placed under the other interface path. The driver value and the
             // package file are both present, yet nothing is found, so the adapter is chosen by
             // its interface path.
             fake::DisplayInterface other = nvidiaAdapter();
             other.path = kOtherInterfacePath;
             installNvidiaDriver(p, other);
             p.setRegistryValue(kDriverKey, u"UserModeDriverName",
                                fake::stringValue(u"nvapi64.dll"));
             p.addFile(kPackageCopy);
         },
         u"nvapi64.dll", nullptr, kErrorModNotFound},
        {"NvidiaAdapterAfterAnotherOneIsFound",
         [](fake::FakePlatform& p) {
             // This adapter is added first, and its driver key ending in 0000 is never created.
             // The lookup moves past it to the adapter that withDriverValue adds.
             fake::DisplayInterface other = nvidiaAdapter();
             other.path = kOtherInterfacePath;
             other.driverKey = fake::stringValue(u"{4d36e968-e325-11ce-bfc1-08002be10318}\\0000");
             p.addDisplayInterface(other);
             withDriverValue(p, u"UserModeDriverName", fake::stringValue(u"nvapi64.dll"));
         },
         u"nvapi64.dll", u"C:\\Windows\\System32\\nvapi64.dll", 0},
        {"NameWithABackslashIsRefused", [](fake::FakePlatform& p) { installNvidiaDriver(p); },
         u"..\\nvapi64.dll", nullptr, kErrorBadArguments},
        {"NameWithASlashIsRefused", [](fake::FakePlatform& p) { installNvidiaDriver(p); },
         u"x/nvapi64.dll", nullptr, kErrorBadArguments},
        {"NullNameIsRefused", [](fake::FakePlatform&) {}, nullptr, nullptr, kErrorBadArguments},
    };
}

// Plain fixture for the single tests below; the leak check comes from LoaderTest::TearDown.
class ModuleLookupTest : public LoaderTest {};

// The fixture's leak check covers each row too.
class ModuleLookupCases : public LoaderTest, public ::testing::WithParamInterface<LookupCase> {};

// Build 19045 is set before setup so the driver store folder applies; builds before 14308 probe
// the system directory instead, as a test below shows.
TEST_P(ModuleLookupCases, LocateDriverModule) {
    const LookupCase& row = GetParam();
    platform().setBuildNumber(u"19045");
    row.setup(platform());
    platform().setLastError(4321);
    // text() turns null into "<null>", so a null result equals a null expectation and a mismatch
    // prints readably.
    EXPECT_EQ(text(LocateDriverModule(row.module)), text(row.path));
    EXPECT_EQ(platform().getLastError(), row.lastError);
}

// Each instance is named after its row, e.g.
// Rows/ModuleLookupCases.LocateDriverModule/NullNameIsRefused.
INSTANTIATE_TEST_SUITE_P(Rows, ModuleLookupCases, ::testing::ValuesIn(lookupRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// The binary user-mode value must end the lookup before DriverSupportModules, which names the
// module, is used.
TEST_F(ModuleLookupTest, BinaryUserModeValueStopsBeforeTheKhronosKeys) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    platform().setRegistryValue(kDriverKey, u"UserModeDriverName", fake::binaryValue({1}));
    platform().setRegistryValue(kDriverKey, u"DriverSupportModules",
                                fake::stringValue(u"nvapi64.dll"));
    EXPECT_EQ(LocateDriverModule(u"nvapi64.dll").get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorInvalidData);
    // The driver key was opened, since its value was read, yet no open used kKeyRead. So neither
    // Khronos key was opened with that access.
    const auto& access = platform().registryOpenAccess();
    EXPECT_EQ(std::count(access.begin(), access.end(), kKeyRead), 0)
        << "the Khronos keys were opened";
}

// A .sys request. The binary user-mode value would give kErrorInvalidData if read, so
// kErrorModNotFound shows it was skipped.
TEST_F(ModuleLookupTest, SysModuleConsultsOnlyServicesAndSupportModules) {
    installNvidiaDriver(platform(), adapterWithLowerFilters({u"flt1", u"flt2"}));
    platform().setBuildNumber(u"19045");
    platform().setRegistryValue(kDriverKey, u"UserModeDriverName", fake::binaryValue({1}));
    // flt1 is not a kernel driver and flt2 has no service, yet both appear in openedServices after
    // the adapter's own nvlddmkm.
    platform().addService(u"flt1", 0x10, u"C:\\Windows\\nvsample.sys");
    EXPECT_EQ(LocateDriverModule(u"nvsample.sys").get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorModNotFound)
        << "the binary user-mode value was never read";
    EXPECT_EQ(platform().openedServices(),
              (std::vector<std::u16string>{u"nvlddmkm", u"flt1", u"flt2"}));
}

// A .dll request opens no service. The first device-set request asks only for present device
// interfaces.
TEST_F(ModuleLookupTest, DllModuleNeverOpensServices) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    EXPECT_EQ(LocateDriverModule(u"nvapi64.dll").get(), nullptr);
    EXPECT_TRUE(platform().openedServices().empty());
    EXPECT_EQ(platform().classDevsFlags().front(), kDigcfPresent | kDigcfDeviceInterface);
}

// The file exists in both folders, but before build 14308 only the system directory is probed.
TEST_F(ModuleLookupTest, BeforeBuild14308TheFileIsLookedForInTheSystemDirectory) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"14307");
    platform().addFile(kPackageCopy);
    platform().addFile(kSystem32 + u"\\nvapi64.dll");
    EXPECT_EQ(text(LocateDriverModule(u"nvapi64.dll")), u"C:\\Windows\\System32\\nvapi64.dll");
    // probedFiles lists each file probe; its single entry shows the driver store folder was never
    // looked at.
    EXPECT_EQ(platform().probedFiles(),
              (std::vector<std::u16string>{u"C:\\Windows\\System32\\nvapi64.dll"}));
}

// With no driver store location, the lookup ends with kErrorModNotFound, not with the store
// query's own code.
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
    // Each name is a platform call the fake can make fail. The list covers allocation, library
    // loading, registry, services, device sets, driver store and file probes.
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
        // skip picks which call of that name fails, so calls later along the path are reached too.
        for (int skip = 0; skip < 12; ++skip) {
            // A new fake for each pass keeps one pass's injected failure and counters out of the
            // next.
            fake::FakePlatformScope fresh;
            // This machine gives each kind of source something to read: a filter service, a
            // user-mode value and a non-matching Vulkan registration.
            installNvidiaDriver(*fresh, adapterWithLowerFilters({u"flt1"}));
            fresh->setBuildNumber(u"19045");
            fresh->addService(u"flt1", kServiceKernelDriver, u"C:\\Windows\\flt1.sys");
            fresh->setRegistryValue(kDriverKey, u"UserModeDriverName",
                                    fake::stringValue(u"nvwgf2umx.dll"));
            fresh->addRegistryKey(kVulkanDriversKey);
            fresh->setRegistryValue(kVulkanDriversKey, u"C:\\v\\nv.json", fake::dwordValue(0));
            // One failure with code 31, after skip calls of that operation succeed, as the comment
            // above describes.
            fresh->failCall(operation, 31, 1, skip);
            // A .dll, a .sys and an extensionless request take different routes through the
            // sources.
            for (const char16_t* module : {u"nvapi64.dll", u"nvsample.sys", u"nvapi64"}) {
                LocalString found = LocateDriverModule(module);
                // A failed lookup must leave a nonzero last error; found paths are not compared
                // here.
                if (!found) {
                    EXPECT_NE(fresh->getLastError(), 0u) << operation << " skip " << skip;
                }
            }
            // The context names the operation and skip, so a leak report points at its pass.
            expectNoLeaks(*fresh, std::string(operation) + " skip " + std::to_string(skip));
        }
    }
}

} // namespace
