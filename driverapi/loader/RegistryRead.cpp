/*
 * Reads registry values through advapi entry points bound on first use. ReadKeyValueData binds the
 * open and close entries and opens the key, then QueryValueData binds the query entry and reads in
 * two passes: the size first, then the data into a block with room for string terminators. Errors
 * come back as Windows error codes, and a binding or allocation failure is never reported as
 * success.
 */
#include "RegistryRead.h"

#include "LastError.h"

namespace driverapi {

namespace {
// A binding failure is reported as the last-error value; never as success.
uint32_t bindingFailureCode() {
    uint32_t code = lastError();
    // If the failing call left the last error at success, proc-not-found is reported in its place.
    return code != kErrorSuccess ? code : kErrorProcNotFound;
}
} // namespace

std::size_t StringSlackBytes(uint32_t type, std::size_t dataBytes) {
    // An odd byte count would leave the terminator straddling the end.
    std::size_t odd = dataBytes & 1;
    // Example: REG_SZ with 7 data bytes gets 2 + 1 = 3 slack bytes, a 10-byte block, so a whole
    // char16_t terminator fits at offset 8.
    switch (type) {
    case kRegSz:
    case kRegExpandSz:
        return 2 + odd;
    case kRegMultiSz:
        // A multi-string ends in two UTF-16 terminators, hence 4 bytes.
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

    uint32_t sizeType = 0;
    uint32_t size = 0;
    // The first pass passes no buffer, so it only reports the size and the stored type used for
    // the slack.
    auto status = static_cast<uint32_t>(query(key, valueName, nullptr, &sizeType, nullptr, &size));
    if (status != kErrorSuccess)
        return status;
    // An empty value succeeds without touching `data` or `type`.
    if (size == 0)
        return kErrorSuccess;

    LocalBlock<uint8_t> buffer = allocateBlock<uint8_t>(size + StringSlackBytes(sizeType, size));
    if (!buffer)
        return bindingFailureCode();
    // The size passed is the data size without slack, so the call can never write into the
    // terminator room.
    status = static_cast<uint32_t>(query(key, valueName, nullptr, &type, buffer.get(), &size));
    if (status != kErrorSuccess) {
        // If the value grew between the two passes, this call fails and the caller gets its status
        // with `data` emptied.
        data.reset();
        return status;
    }
    data = std::move(buffer);
    return kErrorSuccess;
}

uint32_t OpenRegistryKey(RegKeyHandle root, const char16_t* subKey, uint32_t access, RegKey& key) {
    // This does not bind regOpenKeyExW itself; callers must have bound it first, as
    // ReadKeyValueData does.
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
    if (!bindEntries(advapi.library, advapi.regOpenKeyExW, advapi.regCloseKey))
        return bindingFailureCode();
    RegKey key;
    uint32_t status = OpenRegistryKey(root, subKey, kKeyQueryValue, key);
    if (status != kErrorSuccess)
        return status;
    // `key` stays open while the value is read.
    return QueryValueData(key.get(), valueName, type, data);
}

} // namespace driverapi
