// Fake service control manager and shell folders.
#include "FakePlatform.h"

#include <cstring>

namespace fake {

using namespace driverapi;

// Kept in insertion order with no duplicate check; openService opens the first name that matches
// ignoring ASCII case.
void FakePlatform::addService(const std::u16string& name, uint32_t serviceType,
                              const std::u16string& binaryPath) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    services_.push_back({name, serviceType, binaryPath});
}

// The machine, database and access arguments are ignored. Every call not failed by injection
// yields a new manager handle and sets last-error to 0.
ServiceHandle FakePlatform::openSCManager(const char16_t*, const char16_t*, uint32_t) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("OpenSCManagerW")) {
        setLastError(*code);
        return nullptr;
    }
    void* handle = newHandle({OpenHandle::ServiceManager, u"", {}});
    succeedPlatformCall();
    return handle;
}

// Records every non-null name before any check, so failed opens are listed too. The checks run in
// this order: injected failure, manager handle, null name, then a lookup ignoring case. The handle
// keeps the registered spelling, which queryServiceConfig matches exactly.
ServiceHandle FakePlatform::openService(ServiceHandle manager, const char16_t* name, uint32_t) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (name)
        openedServices_.push_back(name);
    if (auto code = injected("OpenServiceW")) {
        setLastError(*code);
        return nullptr;
    }
    if (!findHandle(manager, OpenHandle::ServiceManager)) {
        // A handle that is not an open manager from this fake fails with the same code the
        // registry uses for bad handles.
        setLastError(6);
        return nullptr;
    }
    if (!name) {
        setLastError(123); // ERROR_INVALID_NAME
        return nullptr;
    }
    for (const auto& service : services_)
        if (foldCase(service.name) == foldCase(name)) {
            void* handle = newHandle({OpenHandle::ServiceEntry, service.name, {}});
            succeedPlatformCall();
            return handle;
        }
    setLastError(kErrorServiceDoesNotExist);
    return nullptr;
}

// This is a two-call pattern: a null config or a short size sets insufficient-buffer and stores
// the required size in needed, and the second call fills the struct with its strings after it in
// the same buffer.
int32_t FakePlatform::queryServiceConfig(ServiceHandle handle, QueryServiceConfigW* config,
                                         uint32_t bytes, uint32_t* needed) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("QueryServiceConfigW")) {
        setLastError(*code);
        return 0;
    }
    OpenHandle* open = findHandle(handle, OpenHandle::ServiceEntry);
    // A manager handle, or a handle whose service name no longer matches exactly, fails as a bad
    // handle.
    const Service* service = nullptr;
    if (open)
        for (const auto& candidate : services_)
            if (candidate.name == open->name)
                service = &candidate;
    if (!service) {
        setLastError(6);
        return 0;
    }
    if (!needed) {
        setLastError(kErrorInvalidParameter);
        return 0;
    }
    // Fixed part, then the binary path, the display name and one empty
    // (double-terminated) string shared by the other fields.
    std::size_t pathBytes = (service->binaryPath.size() + 1) * sizeof(char16_t);
    std::size_t nameBytes = (service->name.size() + 1) * sizeof(char16_t);
    // E.g. a path "C:\x.sys" (8 chars) and a name "svc" (3 chars) give 18 + 8 bytes, plus 4 for
    // the two zero characters of the shared empty string, plus the fixed struct.
    auto required = static_cast<uint32_t>(sizeof(QueryServiceConfigW) + pathBytes + nameBytes + 4);
    *needed = required;
    if (!config || bytes < required) {
        setLastError(kErrorInsufficientBuffer);
        return 0;
    }
    // The strings start right after the fixed struct. Zeroing the whole tail first supplies every
    // terminator and the empty string, so only the characters are copied.
    auto* strings = reinterpret_cast<char16_t*>(config + 1);
    std::memset(strings, 0, required - sizeof(QueryServiceConfigW));
    char16_t* path = strings;
    std::memcpy(path, service->binaryPath.data(), pathBytes - sizeof(char16_t));
    char16_t* display = path + service->binaryPath.size() + 1;
    std::memcpy(display, service->name.data(), nameBytes - sizeof(char16_t));
    char16_t* empty = display + service->name.size() + 1;
    *config = QueryServiceConfigW{service->type, 3, 1, path, empty, 0, empty, empty, display};
    succeedPlatformCall();
    return 1;
}

// Accepts either a manager or a service handle. Closing a manager leaves service handles opened
// through it open. The call is counted even when the handle is bad.
int32_t FakePlatform::closeServiceHandle(ServiceHandle handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    count("CloseServiceHandle");
    if (!findHandle(handle, OpenHandle::ServiceManager) &&
        !findHandle(handle, OpenHandle::ServiceEntry)) {
        setLastError(6);
        return 0;
    }
    handles_.erase(handle);
    succeedPlatformCall();
    return 1;
}

// Returns its code directly and never touches last-error. Nonzero flags, an unknown folder, a null
// buffer or a path over 260 characters all give the invalid-argument code; on success the path
// plus terminator is written to the caller's buffer.
int32_t FakePlatform::shGetFolderPath(int32_t folder, uint32_t flags, char16_t* path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("SHGetFolderPathW"))
        return static_cast<int32_t>(*code);
    constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057);
    auto found = shellFolders_.find(folder);
    if (!path || flags != 0 || found == shellFolders_.end() || found->second.size() > 260)
        return kInvalidArgument;
    std::memcpy(path, found->second.data(), found->second.size() * sizeof(char16_t));
    path[found->second.size()] = u'\0';
    return 0;
}

} // namespace fake
