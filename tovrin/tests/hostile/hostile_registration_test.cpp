// Driver registrations that point outside the trusted folders, through every
// place the lookup reads: the user-mode values and support modules of the
// driver key, and the Khronos registration keys. None of them is ever
// loaded, and none falls back to the system copy: the load fails with
// ERROR_BAD_PATHNAME.
#include "FakePlatformScope.h"
#include "loader/TrustedLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace driverapi;

const std::u16string kDriverKeyName = u"{4d36e968-e325-11ce-bfc1-08002be10318}\\0001";
const std::u16string kDriverKey = u"SYSTEM\\CurrentControlSet\\Control\\Class\\" + kDriverKeyName;
const std::u16string kSystemCopy = u"C:\\Windows\\System32\\nvapi64.dll";

void installAdapter(fake::FakePlatform& machine) {
    fake::DisplayInterface adapter;
    adapter.path = u"\\\\?\\pci#ven_10de&dev_2484#4&1b2a3c4d&0&0019#"
                   u"{1ca05180-a699-450a-9a0c-de4fbe3ddd89}";
    adapter.driverKey = fake::stringValue(kDriverKeyName);
    machine.addDisplayInterface(adapter);
    machine.addRegistryKey(kDriverKey);
}

using Register = std::function<void(fake::FakePlatform&, const std::u16string&)>;

struct Source {
    const char* name;
    Register put;
};

const Source kSources[] = {
    {"UserModeDriverName",
     [](fake::FakePlatform& m, const std::u16string& path) {
         m.setRegistryValue(kDriverKey, u"UserModeDriverName", fake::stringValue(path));
     }},
    {"OpenGLDriverName list",
     [](fake::FakePlatform& m, const std::u16string& path) {
         m.setRegistryValue(kDriverKey, u"OpenGLDriverName",
                            fake::multiStringValue({u"nvoglv64.dll", path}));
     }},
    {"DriverSupportModules without terminator",
     [](fake::FakePlatform& m, const std::u16string& path) {
         m.setRegistryValue(kDriverKey, u"DriverSupportModules", fake::unterminatedString(7, path));
     }},
    {"Vulkan registration",
     [](fake::FakePlatform& m, const std::u16string& path) {
         m.setRegistryValue(u"SOFTWARE\\Khronos\\Vulkan\\Drivers", path, fake::dwordValue(0));
     }},
    {"OpenCL registration",
     [](fake::FakePlatform& m, const std::u16string& path) {
         m.setRegistryValue(u"SOFTWARE\\Khronos\\OpenCL\\Vendors", path, fake::dwordValue(0));
     }},
};

// Where a registration may point that is not a trusted folder.
const char16_t* const kHostilePaths[] = {
    u"C:\\Users\\user\\AppData\\Local\\Temp\\nvapi64.dll",
    u"D:\\nvapi64.dll",
    u"\\\\attacker\\share\\nvapi64.dll",
    u"C:\\Windows\\..\\Users\\Public\\nvapi64.dll",
    u"C:\\Program Files\\..\\ProgramData\\nvapi64.dll",
    u"System32\\..\\..\\Users\\Public\\nvapi64.dll",
    u"\\SystemRoot\\System32\\..\\..\\..\\Temp\\nvapi64.dll",
    u"C:\\WindowsApps\\nvapi64.dll",
    u"C:\\Program Files Evil\\nvapi64.dll",
};

TEST(HostileRegistration, IsNeverLoadedNorReplacedByTheSystemCopy) {
    for (const Source& source : kSources) {
        for (const char16_t* path : kHostilePaths) {
            std::string context =
                std::string(source.name) + ": " +
                std::string(path, path + std::char_traits<char16_t>::length(path));
            fake::FakePlatformScope machine;
            machine->setBuildNumber(u"19045");
            installAdapter(*machine);
            machine->addSystemModule(u"nvapi64.dll", {});
            // The planted file exists and is loadable, wherever it points.
            machine->addModule(path, {});
            source.put(*machine, path);

            ModuleHandle module = LoadDriverLibrary(u"nvapi64.dll", 0);
            EXPECT_EQ(module, nullptr) << context;
            EXPECT_EQ(machine->getLastError(), kErrorBadPathname) << context;
            for (const auto& request : machine->loadRequests())
                EXPECT_NE(fake::foldCase(request.path), fake::foldCase(path)) << context;
            EXPECT_EQ(machine->loadCount(kSystemCopy), 0) << context;
            if (module)
                machine->freeLibrary(module);
            EXPECT_EQ(machine->liveAllocations(), 0u) << context;
            EXPECT_EQ(machine->openHandles(), 0u) << context;
        }
    }
}

// Only the backslash separates the file name of a registered entry, so a
// path written with slashes does not name nvapi64.dll at all: the driver
// has no such module and the system copy is loaded.
TEST(HostileRegistration, SlashedPathIsNotARegistrationOfTheModule) {
    for (const Source& source : kSources) {
        fake::FakePlatformScope machine;
        machine->setBuildNumber(u"19045");
        installAdapter(*machine);
        machine->addSystemModule(u"nvapi64.dll", {});
        machine->addModule(u"C:/Users/user/nvapi64.dll", {});
        source.put(*machine, u"C:/Users/user/nvapi64.dll");

        ModuleHandle module = LoadDriverLibrary(u"nvapi64.dll", 0);
        EXPECT_NE(module, nullptr) << source.name;
        EXPECT_EQ(machine->loadCount(kSystemCopy), 1) << source.name;
        EXPECT_EQ(machine->moduleLoadRequests().size(), 1u) << source.name;
        if (module)
            machine->freeLibrary(module);
    }
}

} // namespace
