/*
 * Finds the first present device interface of a class whose path contains the vendor string, and
 * reads what its driver package records. FindDisplayAdapter walks the class's interfaces by index
 * and fetches each detail record through QueryTwice with three callbacks: one asks for the
 * required size, one turns it into a block size and one fills the block. The matching device and
 * its owned info set go back to the caller. DriverKeyPath and DriverStoreDirectory both start from
 * that device: the first reads the driver registry property, the second reads the INF path
 * property and then its driver-store location. Both clear the last error first and set success
 * again whenever they return a result.
 */
#include "DisplayAdapter.h"

#include "LastError.h"
#include "OsBuild.h"
#include "QueryTwice.h"
#include "RegistryRead.h"
#include "WideString.h"

#include <cstring>

namespace driverapi {

namespace {
constexpr uint32_t kDetailFixedPartBytes = 8; // cbSize the platform expects in a 64-bit process

// Upper-casing makes the match case-insensitive, so a path holding "ven_10de" matches as well.
bool pathNamesNvidiaDevice(char16_t* path, std::size_t maxChars) {
    // Upper-cased in place; bounded by the buffer in case the platform left
    // no terminator.
    std::size_t length = 0;
    while (length < maxChars && path[length] != u'\0') {
        path[length] = AsciiToUpper(path[length]);
        ++length;
    }
    static constexpr char16_t vendor[] = u"VEN_10DE";
    constexpr std::size_t vendorLength = 8;
    // Every start from 0 to length - 8 is tried; a path shorter than 8 characters never matches.
    for (std::size_t i = 0; i + vendorLength <= length; ++i)
        if (std::memcmp(path + i, vendor, vendorLength * sizeof(char16_t)) == 0)
            return true;
    return false;
}

// The detail record: a fixed part and the device path behind it, never
// smaller than the record as declared.
std::size_t detailBytes(uint32_t required) {
    return required < sizeof(SpDeviceInterfaceDetailDataW) ? sizeof(SpDeviceInterfaceDetailDataW)
                                                           : required;
}

bool interfaceIsNvidia(SetupLibrary& setup, DevInfoHandle set, SpDeviceInterfaceData& interfaceData,
                       SpDevInfoData& device) {
    auto getDetail = setup.setupDiGetDeviceInterfaceDetailW.get();
    SpDevInfoData candidate{};
    uint32_t required = 0;
    LocalBlock<SpDeviceInterfaceDetailDataW> detail = QueryTwice<SpDeviceInterfaceDetailDataW>(
        [&] {
            getDetail(set, &interfaceData, nullptr, 0, &required, nullptr);
            return required;
        },
        detailBytes,
        [&](SpDeviceInterfaceDetailDataW* block, uint32_t bytes) {
            // cbSize holds the size of the fixed part, while bytes gives the size of the whole
            // block.
            block->cbSize = kDetailFixedPartBytes;
            // candidate is copied to device only after the path matches, so device is untouched
            // when this interface is rejected.
            candidate.cbSize = sizeof(SpDevInfoData);
            return getDetail(set, &interfaceData, block, bytes, nullptr, &candidate) != 0;
        });
    if (!detail)
        return false;
    // The scan bound comes from the block size as allocated, minus the offset of devicePath,
    // counted in two-byte characters.
    std::size_t pathChars =
        (detailBytes(required) - offsetof(SpDeviceInterfaceDetailDataW, devicePath)) / 2;
    if (!pathNamesNvidiaDevice(detail.get()->devicePath, pathChars))
        return false;
    device = candidate;
    return true;
}

} // namespace

// Size query, then a zero-filled buffer with room for a terminator behind
// string data, then the property itself.
LocalBlock<uint8_t> ReadDeviceRegistryProperty(DevInfoHandle set, SpDevInfoData& device,
                                               uint32_t property, uint32_t& type) {
    auto getProperty = setupLibrary().setupDiGetDeviceRegistryPropertyW.get();
    // Reset first, so type stays kRegNone unless the platform reports one.
    type = kRegNone;
    return QueryTwice<uint8_t>(
        [&] {
            uint32_t size = 0;
            getProperty(set, &device, property, &type, nullptr, 0, &size);
            return size;
        },
        [&](uint32_t size) {
            // Zero bytes behind the data whatever the type: a caller may read a
            // property of an unexpected type (a DWORD driver key) as a string.
            std::size_t slack = StringSlackBytes(type, size);
            // With no slack from StringSlackBytes, 7 bytes become 7 + 2 + 1 = 10 and 8 bytes
            // become 10, leaving at least one whole zero character on an even boundary.
            return size + (slack != 0 ? slack : 2 + (size & 1));
        },
        [&](uint8_t* buffer, uint32_t size) {
            return getProperty(set, &device, property, &type, buffer, size, nullptr) != 0;
        });
}

bool FindDisplayAdapter(const Guid* interfaceClass, DevInfoSet& setOut, SpDevInfoData& deviceOut) {
    SetupLibrary& setup = setupLibrary();
    // Binds only what this search needs; callers bind their own extra entries before calling.
    if (!bindEntries(setup.library, setup.setupDiGetClassDevsW, setup.setupDiEnumDeviceInterfaces,
                     setup.setupDiGetDeviceInterfaceDetailW, setup.setupDiDestroyDeviceInfoList))
        return false;
    DevInfoHandle handle = setup.setupDiGetClassDevsW.get()(interfaceClass, nullptr, nullptr,
                                                            kDigcfPresent | kDigcfDeviceInterface);
    if (handle == invalidHandleValue() || handle == nullptr)
        return false;
    // Owns the handle from here on: every return destroys it unless it has been moved into setOut.
    DevInfoSet set(handle);
    auto enumerate = setup.setupDiEnumDeviceInterfaces.get();
    // The loop ends only at a match or when enumeration fails, which includes running past the
    // last interface.
    for (uint32_t index = 0;; ++index) {
        SpDeviceInterfaceData interfaceData{};
        interfaceData.cbSize = sizeof(SpDeviceInterfaceData);
        if (!enumerate(set.get(), nullptr, interfaceClass, index, &interfaceData))
            return false; // the set is destroyed on the way out
        SpDevInfoData device{};
        if (interfaceIsNvidia(setup, set.get(), interfaceData, device)) {
            setOut = std::move(set);
            deviceOut = device;
            return true;
        }
    }
}

LocalString DriverKeyPath(const Guid* interfaceClass) {
    // Cleared first, so a failure that records no error of its own returns with the last error at
    // success.
    setLastError(kErrorSuccess);
    if (!interfaceClass) {
        setLastError(kErrorBadArguments);
        return LocalString();
    }
    SetupLibrary& setup = setupLibrary();
    if (!bindEntries(setup.library, setup.setupDiGetDeviceRegistryPropertyW,
                     setup.setupDiDestroyDeviceInfoList))
        return LocalString();
    LocalString result;
    {
        // The set lives only in this block, so it is destroyed before the last error is set to
        // success below.
        DevInfoSet set;
        SpDevInfoData device{};
        if (!FindDisplayAdapter(interfaceClass, set, device))
            return LocalString();
        uint32_t type = kRegNone;
        LocalBlock<uint8_t> driver =
            ReadDeviceRegistryProperty(set.get(), device, kSpdrpDriver, type);
        if (driver) {
            // Read as a string whatever type the platform reports; the zero
            // fill ends it.
            result = JoinPath(u"SYSTEM\\CurrentControlSet\\Control\\Class\\",
                              reinterpret_cast<const char16_t*>(driver.get()));
        }
    }
    // A result overrides whatever error an earlier step left behind.
    if (result)
        setLastError(kErrorSuccess);
    return result;
}

LocalString DriverStoreDirectory(const Guid* interfaceClass) {
    setLastError(kErrorSuccess);
    if (!IsOsBuildAtLeast(6000)) {
        setLastError(kErrorCallNotImplemented);
        return LocalString();
    }
    if (!interfaceClass) {
        setLastError(kErrorBadArguments);
        return LocalString();
    }
    SetupLibrary& setup = setupLibrary();
    if (!bindEntries(setup.library, setup.setupDiGetDevicePropertyW,
                     setup.setupGetInfDriverStoreLocationW, setup.setupDiDestroyDeviceInfoList))
        return LocalString();
    LocalString result;
    {
        DevInfoSet set;
        SpDevInfoData device{};
        if (!FindDisplayAdapter(interfaceClass, set, device))
            return LocalString();

        auto getProperty = setup.setupDiGetDevicePropertyW.get();
        uint32_t propertyType = 0;
        LocalBlock<uint8_t> infName = QueryTwice<uint8_t>(
            [&] {
                uint32_t infBytes = 0;
                getProperty(set.get(), &device, &kDevPKeyDeviceDriverInfPath, &propertyType,
                            nullptr, 0, &infBytes, 0);
                return infBytes;
            },
            // Twice the reported size: the zero fill always terminates the name.
            [](uint32_t infBytes) { return 2 * std::size_t(infBytes); },
            [&](uint8_t* buffer, uint32_t infBytes) {
                return getProperty(set.get(), &device, &kDevPKeyDeviceDriverInfPath, &propertyType,
                                   buffer, infBytes, nullptr, 0) != 0;
            });
        if (!infName)
            return LocalString();
        auto inf = reinterpret_cast<const char16_t*>(infName.get());

        auto storeLocation = setup.setupGetInfDriverStoreLocationW.get();
        LocalString infPath = QueryTwice<char16_t>(
            [&] {
                uint32_t pathChars = 0;
                storeLocation(inf, nullptr, nullptr, nullptr, 0, &pathChars);
                return pathChars;
            },
            [](uint32_t pathChars) { return CharBytes(std::size_t(pathChars) + 1); },
            [&](char16_t* buffer, uint32_t pathChars) {
                return storeLocation(inf, nullptr, nullptr, buffer, pathChars, nullptr) != 0;
            });
        if (!infPath)
            return LocalString();

        const char16_t* path = infPath.get();
        // -1 stands for no backslash seen.
        int64_t lastBackslash = -1;
        for (int64_t i = 0; path[i] != u'\0'; ++i)
            if (path[i] == u'\\')
                lastBackslash = i;
        // Example: C:\A\B\x.inf has its last backslash at index 6, so the result is C:\A\B; a path
        // with no backslash gives no result.
        if (lastBackslash >= 0)
            result = DuplicateStringPrefix(path, lastBackslash);
    }
    if (result)
        setLastError(kErrorSuccess);
    return result;
}

} // namespace driverapi
