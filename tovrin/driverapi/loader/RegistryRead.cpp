/*
 * Reads registry values into zero-filled blocks sized by a first query, with spare zero bytes
 * behind string data. ReadKeyValueData opens a key and passes it to QueryValueData. Both return
 * the registry's own status code, or the last-error value when an API cannot be bound.
 */
#include "RegistryRead.h"

#include "LastError.h"
#include "QueryTwice.h"

namespace driverapi {

namespace {
// A binding failure is reported as the last-error value; never as success.
uint32_t bindingFailureCode() {
    // When binding left the last-error value at 0, ERROR_PROC_NOT_FOUND is reported instead.
    uint32_t code = lastError();
    return code != kErrorSuccess ? code : kErrorProcNotFound;
}
} // namespace

std::size_t StringSlackBytes(uint32_t type, std::size_t dataBytes) {
    // An odd byte count would leave the terminator straddling the end.
    std::size_t odd = dataBytes & 1;
    switch (type) {
    case kRegSz:
    case kRegExpandSz:
        // Example: a 7-byte REG_SZ gets 3 zero bytes; byte 7 completes the partial fourth
        // character, and bytes 8 and 9 form a whole zero character.
        return 2 + odd;
    case kRegMultiSz:
        // Two zero characters: one ends the last string, the other ends the list.
        return 4 + odd;
    default:
        return 0;
    }
}

uint32_t QueryValueData(RegKeyHandle key, const char16_t* valueName, uint32_t& type,
                        LocalBlock<uint8_t>& data) {
    AdvapiLibrary& advapi = advapiLibrary();
    if (!bindEntries(advapi.library, advapi.regQueryValueExW))
        return bindingFailureCode();
    auto query = advapi.regQueryValueExW.get();

    uint32_t sizeStatus = kErrorSuccess;
    uint32_t sizeType = 0;
    uint32_t size = 0;
    uint32_t readStatus = kErrorSuccess;
    bool read = false;
    LocalBlock<uint8_t> buffer = QueryTwice<uint8_t>(
        [&] {
            sizeStatus =
                static_cast<uint32_t>(query(key, valueName, nullptr, &sizeType, nullptr, &size));
            // A failed size query returns 0 so that nothing is allocated; sizeStatus then tells a
            // failure apart from an empty value.
            return sizeStatus == kErrorSuccess ? size : 0;
        },
        [&](uint32_t bytes) { return bytes + StringSlackBytes(sizeType, bytes); },
        [&](uint8_t* block, uint32_t bytes) {
            // Set before the second query, so that after QueryTwice a false read means the
            // allocation itself failed.
            read = true;
            readStatus =
                static_cast<uint32_t>(query(key, valueName, nullptr, &type, block, &bytes));
            return readStatus == kErrorSuccess;
        });
    if (sizeStatus != kErrorSuccess)
        return sizeStatus;
    if (size == 0)
        return kErrorSuccess; // nothing to read: type and data stay as the caller set them
    if (!read)
        return bindingFailureCode(); // the allocation failed
    if (readStatus != kErrorSuccess) {
        data.reset();
        return readStatus;
    }
    data = std::move(buffer);
    return kErrorSuccess;
}

// Calls RegOpenKeyExW without binding it, so callers must bind it first.
uint32_t OpenRegistryKey(RegKeyHandle root, const char16_t* subKey, uint32_t access, RegKey& key) {
    auto open = advapiLibrary().regOpenKeyExW.get();
    RegKeyHandle opened = nullptr;
    auto status = static_cast<uint32_t>(open(root, subKey, 0, access, &opened));
    // Only a successful open hands out a key to close.
    if (status == kErrorSuccess)
        key.reset(opened);
    return status;
}

uint32_t ReadKeyValueData(RegKeyHandle root, const char16_t* subKey, const char16_t* valueName,
                          uint32_t& type, LocalBlock<uint8_t>& data) {
    AdvapiLibrary& advapi = advapiLibrary();
    // RegCloseKey is bound too, because the RegKey owner closes the key through it.
    if (!bindEntries(advapi.library, advapi.regOpenKeyExW, advapi.regCloseKey))
        return bindingFailureCode();
    RegKey key;
    uint32_t status = OpenRegistryKey(root, subKey, kKeyQueryValue, key);
    if (status != kErrorSuccess)
        return status;
    return QueryValueData(key.get(), valueName, type, data);
}

} // namespace driverapi
