// The driver lookup and the trusted loader over a machine whose registry,
// device properties and service table come from the fuzz input: values of
// any type, strings and multi-string lists without terminators, odd byte
// counts, paths inside and outside the trusted folders. Checked each run:
// - "CurrentBuildNumber" reads as the plain model says;
// - a located module is an absolute path, and the last-error value agrees
//   with the result;
// - nothing is ever loaded from outside the Windows and Program Files
//   folders, nor with a search-location flag;
// - every allocation, key, service handle and device set is released.
#include "FakePlatformScope.h"
#include "FuzzText.h"
#include "ReferenceStrings.h"
#include "loader/DriverModuleLookup.h"
#include "loader/LastError.h"
#include "loader/OsBuild.h"
#include "loader/TrustedLoader.h"
#include "loader/WideString.h"

#include <string>
#include <vector>

namespace {

using namespace driverapi;
using fake::RawValue;
namespace ref = fuzz::reference;

const std::u16string kCurrentVersion = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const std::u16string kDriverKeyName = u"{4d36e968-e325-11ce-bfc1-08002be10318}\\0000";
const std::u16string kDriverKey = u"SYSTEM\\CurrentControlSet\\Control\\Class\\" + kDriverKeyName;

// Candidate texts that steer the lookup to its interesting places.
const std::u16string kPlaces[] = {
    u"nvapi64.dll",
    u"NVAPI64",
    u"nvapi64.",
    u"System32\\nvapi64.dll",
    u"\\SystemRoot\\System32\\drivers\\nvlddmkm.sys",
    u"C:\\Windows\\System32\\DriverStore\\FileRepository\\nv_dispi.inf_amd64\\nvapi64.dll",
    u"C:\\Program Files\\NVIDIA Corporation\\nvapi64.dll",
    u"C:\\Program Files Evil\\nvapi64.dll",
    u"C:\\Windows\\..\\Temp\\nvapi64.dll",
    u"C:\\Users\\user\\Downloads\\nvapi64.dll",
    u"D:\\nvapi64.dll",
    u"\\\\server\\share\\nvapi64.dll",
    u"drivers\\x.sys",
    u"nvlddmkm.sys",
};

std::u16string consumePlace(FuzzedDataProvider& in) {
    if (in.ConsumeBool())
        return in.PickValueInArray(kPlaces);
    return fuzz::consumeWide(in);
}

// Registry data of any type: well-formed strings, lists, or raw bytes.
RawValue consumeValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
        return fake::stringValue(consumePlace(in));
    case 1: {
        std::vector<std::u16string> items(in.ConsumeIntegralInRange<std::size_t>(0, 3));
        for (auto& item : items)
            item = consumePlace(in);
        return fake::multiStringValue(items);
    }
    case 2: {
        uint32_t type = in.PickValueInArray({1u, 2u, 7u});
        return fake::unterminatedString(type, consumePlace(in));
    }
    case 3:
        return fake::dwordValue(in.ConsumeIntegral<uint32_t>());
    default: {
        uint32_t type = in.ConsumeIntegralInRange<uint32_t>(0, 12);
        std::string bytes = in.ConsumeRandomLengthString(40);
        return fake::rawValue(type, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    }
}

std::optional<RawValue> consumeOptionalValue(FuzzedDataProvider& in) {
    if (in.ConsumeBool())
        return std::nullopt;
    return consumeValue(in);
}

uint32_t buildMachine(FuzzedDataProvider& in, fake::FakePlatform& machine) {
    // The build number: usually a real one, sometimes anything at all.
    uint32_t expectedBuild = 0;
    if (in.ConsumeBool()) {
        std::u16string build = in.PickValueInArray({u"19045", u"14308", u"14307", u"7601"});
        machine.setBuildNumber(build);
        expectedBuild = ref::buildNumber(
            1, std::string(reinterpret_cast<const char*>(build.data()), build.size() * 2));
    } else {
        RawValue value = consumeValue(in);
        machine.setRegistryValue(kCurrentVersion, u"CurrentBuildNumber", value);
        expectedBuild =
            ref::buildNumber(value.type, std::string(value.bytes.begin(), value.bytes.end()));
    }

    if (in.ConsumeBool())
        machine.setOsVersion(in.PickValueInArray({5u, 6u, 10u}),
                             in.ConsumeIntegralInRange<uint32_t>(0, 3));

    std::size_t devices = in.ConsumeIntegralInRange<std::size_t>(0, 2);
    for (std::size_t i = 0; i < devices; ++i) {
        fake::DisplayInterface device;
        device.path = in.ConsumeBool() ? u"\\\\?\\pci#ven_10de&dev_1eb8#4&1&0008#{1ca05180}"
                                       : fuzz::consumeWide(in, 48);
        device.service = consumeOptionalValue(in);
        device.upperFilters = consumeOptionalValue(in);
        device.lowerFilters = consumeOptionalValue(in);
        device.driverKey = in.ConsumeBool()
                               ? std::optional<RawValue>(fake::stringValue(kDriverKeyName))
                               : consumeOptionalValue(in);
        if (in.ConsumeBool())
            device.infPath = in.ConsumeBool() ? u"oem12.inf" : fuzz::consumeWide(in, 16);
        machine.addDisplayInterface(device);
    }
    std::size_t services = in.ConsumeIntegralInRange<std::size_t>(0, 3);
    for (std::size_t i = 0; i < services; ++i)
        machine.addService(in.PickValueInArray({u"nvlddmkm", u"filter", u""}),
                           in.PickValueInArray({1u, 2u, 16u}), consumePlace(in));

    for (const char16_t* name : {u"UserModeDriverName", u"OpenGLDriverName",
                                 u"UserModeDListDriverName", u"DriverSupportModules"})
        if (in.ConsumeBool())
            machine.setRegistryValue(kDriverKey, name, consumeValue(in));
    for (const char16_t* key :
         {u"SOFTWARE\\Khronos\\Vulkan\\Drivers", u"SOFTWARE\\Khronos\\OpenCL\\Vendors"})
        if (in.ConsumeBool())
            machine.setRegistryValue(key, consumePlace(in), fake::dwordValue(0));

    if (in.ConsumeBool()) {
        // The platform reports the INF's full path in the store, wherever that is.
        std::u16string inf =
            in.ConsumeBool() ? u"nv_dispi.inf_amd64\\nv_dispi.inf" : consumePlace(in);
        if (!ref::isAbsolutePath(inf))
            inf = u"C:\\Windows\\System32\\DriverStore\\FileRepository\\" + inf;
        machine.setDriverStoreLocation(u"oem12.inf", inf);
    }
    std::size_t files = in.ConsumeIntegralInRange<std::size_t>(0, 2);
    for (std::size_t i = 0; i < files; ++i)
        machine.addFile(in.ConsumeBool()
                            ? u"C:\\Windows\\System32\\DriverStore\\FileRepository\\nv_dispi.inf_"
                              u"amd64\\nvapi64.dll"
                            : consumePlace(in));

    // Every place a driver library could come from is loadable, so that a
    // wrong trust decision shows up as a load.
    for (const auto& place : kPlaces)
        if (ref::isAbsolutePath(place))
            machine.addModule(place, {});
    machine.addSystemModule(u"nvapi64.dll", {});
    return expectedBuild;
}

bool trustedPlace(fake::FakePlatform& machine, const std::u16string& path) {
    // Judge the normalised path, as the loader must.
    char16_t full[1024] = {};
    uint32_t length = machine.getFullPathName(path.c_str(), 1024, full);
    if (length == 0 || length >= 1024)
        return false;
    // Inside a trusted folder, or the folder itself (a bare name of ".."
    // under the system directory names the Windows folder: nothing loads).
    std::u16string folded = ref::lowerAscii(full) + u"\\";
    for (const std::u16string folder :
         {u"c:\\windows\\", u"c:\\program files\\", u"c:\\program files (x86)\\"})
        if (folded.compare(0, folder.size(), folder) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    fake::FakePlatformScope fake;
    fake::FakePlatform& machine = *fake;
    uint32_t expectedBuild = buildMachine(in, machine);
    std::u16string name = in.ConsumeBool() ? u"nvapi64.dll" : consumePlace(in);
    uint32_t flags = in.ConsumeIntegral<uint32_t>();

    for (uint32_t threshold : {14308u, 6000u, expectedBuild, expectedBuild + 1})
        FUZZ_CHECK(IsOsBuildAtLeast(threshold) == (expectedBuild >= threshold), name, u"");

    {
        fuzz::ExactWide module(name);
        LocalString located = LocateDriverModule(module.get());
        uint32_t error = lastError();
        std::u16string path = fuzz::fromWide(located.get());
        FUZZ_CHECK(located ? (error == 0 && ref::isAbsolutePath(path)) : error != 0, name, path);

        LocalString registered = FindModuleRegistration(module.get());
        error = lastError();
        FUZZ_CHECK(registered ? error == 0 : error != 0, name, fuzz::fromWide(registered.get()));

        ModuleHandle loaded = LoadDriverLibrary(module.get(), flags);
        if (loaded)
            machine.freeLibrary(loaded);
    }

    // Only a system older than 6.1 trusts every absolute path.
    bool everyPathTrusted = false;
    {
        OsVersionInfoExW info{};
        info.osVersionInfoSize = sizeof(info);
        info.majorVersion = 6;
        info.minorVersion = 1;
        uint64_t mask = 0;
        mask = machine.verSetConditionMask(mask, 2, 3);
        mask = machine.verSetConditionMask(mask, 1, 3);
        mask = machine.verSetConditionMask(mask, 0x20, 3);
        everyPathTrusted = !machine.verifyVersionInfo(&info, 0x23, mask);
    }
    for (const auto& request : machine.loadRequests()) {
        FUZZ_CHECK((request.flags & ~kLoadFlagsMask) == 0, request.path, u"");
        FUZZ_CHECK(ref::isAbsolutePath(request.path), request.path, u"");
        if (!everyPathTrusted)
            FUZZ_CHECK(trustedPlace(machine, request.path), request.path, name);
    }
    FUZZ_CHECK(machine.liveAllocations() == 0 && machine.badFrees() == 0 &&
                   machine.nonZeroFilledAllocations() == 0 && machine.openHandles() == 0,
               name, u"");
    return 0;
}
