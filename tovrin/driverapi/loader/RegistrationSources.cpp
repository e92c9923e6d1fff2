/*
 * Searches the places where a display driver registers its modules for an entry that names a given
 * module file, returning an owned copy of the first matching entry or null.
 * FindModuleInDeviceServices reads the adapter's service and filter properties and passes each
 * service name to ServiceImageForModule, which asks the service control manager for that service's
 * binary path. The two key-based searches read registry value data or value names directly. Every
 * match goes through copyIfMatches, so matching is by file name only, and each search stops at its
 * first hit.
 */
#include "RegistrationSources.h"

#include "DisplayAdapter.h"
#include "LastError.h"
#include "ModuleNames.h"
#include "QueryTwice.h"
#include "RegistryRead.h"
#include "WideString.h"

#include <cstring>

namespace driverapi {

namespace {
// Calls `visit` for each string of a zero-filled REG_MULTI_SZ block until it
// returns a hit.
template <typename Visit> LocalString firstInMultiString(const uint8_t* data, Visit visit) {
    // A REG_MULTI_SZ list ends at its first empty string; each step moves past one item and its
    // terminator.
    for (auto* item = reinterpret_cast<const char16_t*>(data); *item != u'\0';
         item += WideLength(item) + 1) {
        LocalString hit = visit(item);
        if (hit)
            return hit;
    }
    return LocalString();
}

LocalString copyIfMatches(const char16_t* entry, const char16_t* module) {
    return ModuleFileNameMatches(entry, module) ? DuplicateString(entry) : LocalString();
}
} // namespace

LocalString FindModuleInDeviceServices(const char16_t* module, const Guid* interfaceClass) {
    SetupLibrary& setup = setupLibrary();
    // The destroy entry is bound here so that the DevInfoSet owner can close the set it is handed.
    if (!bindEntries(setup.library, setup.setupDiGetDeviceRegistryPropertyW,
                     setup.setupDiDestroyDeviceInfoList))
        return LocalString();
    DevInfoSet set;
    SpDevInfoData device{};
    if (!FindDisplayAdapter(interfaceClass, set, device))
        return LocalString();

    LocalString hit;
    // Properties are tried in this order and the first hit ends the search; a missing or
    // unreadable property is skipped.
    for (uint32_t property : {kSpdrpService, kSpdrpUpperFilters, kSpdrpLowerFilters}) {
        uint32_t type = kRegNone;
        LocalBlock<uint8_t> value = ReadDeviceRegistryProperty(set.get(), device, property, type);
        if (!value)
            continue;
        if (type == kRegSz)
            hit = ServiceImageForModule(module, reinterpret_cast<const char16_t*>(value.get()));
        else if (type == kRegMultiSz)
            hit = firstInMultiString(value.get(), [module](const char16_t* service) {
                return ServiceImageForModule(module, service);
            });
        if (hit)
            break;
    }
    return hit;
}

LocalString ServiceImageForModule(const char16_t* module, const char16_t* serviceName) {
    AdvapiLibrary& advapi = advapiLibrary();
    if (!bindEntries(advapi.library, advapi.openSCManagerW, advapi.openServiceW,
                     advapi.queryServiceConfigW, advapi.closeServiceHandle))
        return LocalString();
    // Both handles are closed through the bound CloseServiceHandle when their owners go out of
    // scope.
    ServiceOwner manager(advapi.openSCManagerW.get()(nullptr, nullptr, kGenericRead));
    if (!manager)
        return LocalString();
    ServiceOwner service(advapi.openServiceW.get()(manager.get(), serviceName, kGenericRead));
    if (!service)
        return LocalString();

    auto queryConfig = advapi.queryServiceConfigW.get();
    LocalBlock<QueryServiceConfigW> config = QueryTwice<QueryServiceConfigW>(
        [&] {
            uint32_t needed = 0;
            queryConfig(service.get(), nullptr, 0, &needed);
            return needed;
        },
        // The record's strings live behind it; never less than the record itself.
        [](uint32_t needed) {
            // Keeps the reads of serviceType and binaryPathName below inside the block even when
            // the reported size is smaller than the record.
            return needed < sizeof(QueryServiceConfigW) ? sizeof(QueryServiceConfigW)
                                                        : std::size_t(needed);
        },
        [&](QueryServiceConfigW* block, uint32_t needed) {
            return queryConfig(service.get(), block, needed, &needed) != 0;
        });
    if (!config)
        return LocalString();
    const QueryServiceConfigW& settings = *config.get();
    // Only kernel-driver services count, and a service without a binary path cannot match.
    if (settings.serviceType != kServiceKernelDriver || !settings.binaryPathName)
        return LocalString();
    return copyIfMatches(settings.binaryPathName, module);
}

LocalString FindModuleInKeyValues(const char16_t* module, RegKeyHandle root, const char16_t* subKey,
                                  const char16_t* const* valueNames) {
    AdvapiLibrary& advapi = advapiLibrary();
    // A failure to reach the key records nothing: the search just goes on.
    uint32_t errorBefore = lastError();
    if (!bindEntries(advapi.library, advapi.regOpenKeyExW, advapi.regCloseKey)) {
        setLastError(errorBefore);
        return LocalString();
    }
    RegKey key;
    if (OpenRegistryKey(root, subKey, kKeyQueryValue, key) != kErrorSuccess)
        return LocalString();

    LocalString hit;
    for (const char16_t* const* name = valueNames; *name && !hit; ++name) {
        uint32_t type = kRegNone;
        LocalBlock<uint8_t> data;
        if (QueryValueData(key.get(), *name, type, data) != kErrorSuccess)
            continue;
        // An empty value comes back with null data; like a value of any other type, it sets
        // ERROR_INVALID_DATA without stopping the search.
        if (type == kRegSz && data)
            hit = copyIfMatches(reinterpret_cast<const char16_t*>(data.get()), module);
        else if (type == kRegMultiSz && data)
            hit = firstInMultiString(data.get(), [module](const char16_t* entry) {
                return copyIfMatches(entry, module);
            });
        else
            setLastError(kErrorInvalidData);
    }
    return hit;
}

LocalString FindModuleInValueNames(const char16_t* module, RegKeyHandle root,
                                   const char16_t* const* keyPaths) {
    AdvapiLibrary& advapi = advapiLibrary();
    if (!bindEntries(advapi.library, advapi.regOpenKeyExW, advapi.regEnumValueW,
                     advapi.regCloseKey))
        return LocalString();
    auto enumValue = advapi.regEnumValueW.get();
    // 65536 bytes hold 32768 characters; reporting one fewer as the capacity keeps room for a
    // terminator, which the zero fill supplies.
    constexpr uint32_t kNameBufferBytes = 65536;
    constexpr uint32_t kNameCapacityChars = 32767;

    LocalString hit;
    for (const char16_t* const* path = keyPaths; *path && !hit; ++path) {
        RegKey key;
        if (OpenRegistryKey(root, *path, kKeyRead, key) != kErrorSuccess)
            continue;
        LocalString name = allocateBlock<char16_t>(kNameBufferBytes);
        if (!name)
            continue;
        uint32_t failuresInARow = 0;
        for (uint32_t index = 0; !hit; ++index) {
            // Clearing before each call keeps a shorter name from ending in the previous name's
            // characters; nameChars is reset because RegEnumValueW overwrites it with the length
            // it wrote.
            std::memset(name.get(), 0, kNameBufferBytes);
            uint32_t nameChars = kNameCapacityChars;
            auto status = static_cast<uint32_t>(enumValue(key.get(), index, name.get(), &nameChars,
                                                          nullptr, nullptr, nullptr, nullptr));
            if (status == kErrorNoMoreItems)
                break;
            if (status != kErrorSuccess) {
                // Only consecutive failures count; any success resets the counter, so a single
                // unreadable value is simply skipped.
                if (++failuresInARow >= kMaxConsecutiveEnumFailures)
                    break;
                continue;
            }
            failuresInARow = 0;
            hit = copyIfMatches(name.get(), module);
        }
    }
    return hit;
}

} // namespace driverapi
