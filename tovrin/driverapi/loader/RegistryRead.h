// Registry value reads. Both return the registry's own result code (0 on
// success); the data block is zero-filled with room behind string data so
// that a value stored without its terminator(s) still reads as terminated.
#pragma once

#include "PlatformOwners.h"

namespace driverapi {

// A value of size 0 succeeds without data and leaves `type` and `data` as set.
uint32_t QueryValueData(RegKeyHandle key, const char16_t* valueName, uint32_t& type,
                        LocalBlock<uint8_t>& data);

uint32_t ReadKeyValueData(RegKeyHandle root, const char16_t* subKey, const char16_t* valueName,
                          uint32_t& type, LocalBlock<uint8_t>& data);

// Zero bytes to add behind data of this registry type so that string data is
// always terminated on a character boundary.
std::size_t StringSlackBytes(uint32_t type, std::size_t dataBytes);

// Opens a key with the bound RegOpenKeyExW; the registry's result code.
uint32_t OpenRegistryKey(RegKeyHandle root, const char16_t* subKey, uint32_t access, RegKey& key);

} // namespace driverapi
