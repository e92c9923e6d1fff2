// Owners of the loader's platform resources: zero-filled LocalAlloc blocks
// (and the wide strings built in them), registry keys, service handles,
// device information sets and loaded modules.
#pragma once

#include "SystemLibraries.h"
#include "UniqueOwner.h"
#include "platform/Platform.h"

#include <cstddef>

namespace driverapi {

template <typename T> struct LocalFreeTraits {
    static T* empty() noexcept { return nullptr; }
    static void close(T* block) noexcept { currentPlatform().localFree(block); }
};

// Zero-filled LocalAlloc block of Ts; null means failure.
template <typename T> using LocalBlock = UniqueOwner<T*, LocalFreeTraits<T>>;

// Owned, zero-filled, zero-terminated wide string; null means failure.
using LocalString = LocalBlock<char16_t>;

// Zero-filled allocation of a byte count (LMEM_ZEROINIT); null on failure
// with the platform's last-error value.
void* allocateZeroed(std::size_t bytes);

template <typename T> LocalBlock<T> allocateBlock(std::size_t bytes) {
    return LocalBlock<T>(static_cast<T*>(allocateZeroed(bytes)));
}

// Room for a given number of wide characters, terminator included by the caller.
inline LocalString allocateString(std::size_t chars) {
    if (chars > (~static_cast<std::size_t>(0)) / sizeof(char16_t))
        return LocalString();
    return allocateBlock<char16_t>(chars * sizeof(char16_t));
}

struct RegKeyTraits {
    static RegKeyHandle empty() noexcept { return nullptr; }
    static void close(RegKeyHandle key) noexcept {
        if (auto closeKey = advapiLibrary().regCloseKey.get())
            closeKey(key);
    }
};
using RegKey = UniqueOwner<RegKeyHandle, RegKeyTraits>;

struct ServiceHandleTraits {
    static ServiceHandle empty() noexcept { return nullptr; }
    static void close(ServiceHandle handle) noexcept {
        if (auto closeHandle = advapiLibrary().closeServiceHandle.get())
            closeHandle(handle);
    }
};
using ServiceOwner = UniqueOwner<ServiceHandle, ServiceHandleTraits>;

struct DevInfoSetTraits {
    static DevInfoHandle empty() noexcept { return invalidHandleValue(); }
    static void close(DevInfoHandle set) noexcept {
        if (auto destroy = setupLibrary().setupDiDestroyDeviceInfoList.get())
            destroy(set);
    }
};
using DevInfoSet = UniqueOwner<DevInfoHandle, DevInfoSetTraits>;

struct ModuleTraits {
    static ModuleHandle empty() noexcept { return nullptr; }
    static void close(ModuleHandle module) noexcept { currentPlatform().freeLibrary(module); }
};
using ModuleOwner = UniqueOwner<ModuleHandle, ModuleTraits>;

} // namespace driverapi
