// The fake registry under HKEY_LOCAL_MACHINE. Registry calls return their
// code and never touch the last-error value.
#include "FakePlatform.h"

#include <cstring>

namespace fake {

using namespace driverapi;

namespace {
// Returned by the registry calls when a handle is not an open key from this fake; like every
// registry result, it comes back as the return code and leaves the last-error value alone.
constexpr int32_t kInvalidHandle = 6;

// Treats a null name as empty, so a null value name matches the unnamed value and a null sub-key
// resolves to the base key itself.
std::u16string folded(const char16_t* text) {
    return foldCase(text ? text : u"");
}
} // namespace

// Default-inserts the folded path, so an existing key keeps its values. Parents are not created:
// opening "software" fails unless that exact path was also added.
void FakePlatform::addRegistryKey(const std::u16string& keyPath) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    registry_[foldCase(keyPath)];
}

// A value whose name matches ignoring ASCII case is overwritten in place, keeping its position and
// first spelling; otherwise it is appended, so enumeration order is insertion order. The key is
// created if absent.
void FakePlatform::setRegistryValue(const std::u16string& keyPath, const std::u16string& valueName,
                                    const RawValue& value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto& values = registry_[foldCase(keyPath)].values;
    for (auto& existing : values)
        if (foldCase(existing.first) == foldCase(valueName)) {
            existing.second = value;
            return;
        }
    values.emplace_back(valueName, value);
}

// Goes through setRegistryValue, so a second call replaces the earlier build rather than adding
// another entry.
void FakePlatform::setBuildNumber(const std::u16string& build) {
    setRegistryValue(u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", u"CurrentBuildNumber",
                     stringValue(build));
}

// Records the access mask before failure injection, so registryOpenAccess() also lists opens that
// then fail. The options argument is ignored.
int32_t FakePlatform::regOpenKeyEx(RegKeyHandle key, const char16_t* subKey, uint32_t,
                                   uint32_t access, RegKeyHandle* result) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    registryOpenAccess_.push_back(access);
    if (auto code = injected("RegOpenKeyExW"))
        return static_cast<int32_t>(*code);
    if (!result)
        return static_cast<int32_t>(kErrorInvalidParameter);
    std::u16string base;
    // Any handle other than the root must be an open key from this fake; its stored folded path
    // becomes the prefix, e.g. an open "software" plus "Microsoft" gives "software\microsoft".
    if (key != hkeyLocalMachine()) {
        OpenHandle* open = findHandle(key, OpenHandle::Key);
        if (!open)
            return kInvalidHandle;
        base = open->name;
    }
    std::u16string path = folded(subKey);
    // An empty sub-key under an open key reopens that key itself.
    if (!base.empty())
        path = path.empty() ? base : base + u"\\" + path;
    // Lookup is an exact match on the full folded path.
    if (registry_.count(path) == 0)
        return static_cast<int32_t>(kErrorFileNotFound);
    *result = newHandle({OpenHandle::Key, path, {}});
    return 0;
}

// Called with null data, this only reports the type and byte size, which serves as the size probe.
// A buffer that is too small gets more-data with the needed size in dataBytes, but the type is not
// written.
int32_t FakePlatform::regQueryValueEx(RegKeyHandle key, const char16_t* valueName, uint32_t* type,
                                      uint8_t* data, uint32_t* dataBytes) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("RegQueryValueExW"))
        return static_cast<int32_t>(*code);
    OpenHandle* open = findHandle(key, OpenHandle::Key);
    if (!open)
        return kInvalidHandle;
    const RawValue* value = nullptr;
    for (const auto& entry : registry_[open->name].values)
        if (foldCase(entry.first) == folded(valueName))
            value = &entry.second;
    if (!value)
        return static_cast<int32_t>(kErrorFileNotFound);
    // E.g. a dword value is 4 bytes, so a probe returns 4 and a later call with dataBytes of 4 or
    // more copies it.
    auto size = static_cast<uint32_t>(value->bytes.size());
    if (data) {
        // A data buffer without a size is rejected before anything is copied.
        if (!dataBytes)
            return static_cast<int32_t>(kErrorInvalidParameter);
        if (*dataBytes < size) {
            *dataBytes = size;
            return static_cast<int32_t>(kErrorMoreData);
        }
        if (size)
            std::memcpy(data, value->bytes.data(), size);
    }
    if (type)
        *type = value->type;
    if (dataBytes)
        *dataBytes = size;
    return 0;
}

// Indexes values in insertion order. An index past the end reports no more items before any buffer
// is checked, so a loop stops on that code whatever it passes.
int32_t FakePlatform::regEnumValue(RegKeyHandle key, uint32_t index, char16_t* valueName,
                                   uint32_t* valueNameChars, uint32_t* type, uint8_t* data,
                                   uint32_t* dataBytes) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("RegEnumValueW"))
        return static_cast<int32_t>(*code);
    OpenHandle* open = findHandle(key, OpenHandle::Key);
    if (!open)
        return kInvalidHandle;
    const auto& values = registry_[open->name].values;
    if (index >= values.size())
        return static_cast<int32_t>(kErrorNoMoreItems);
    if (!valueName || !valueNameChars)
        return static_cast<int32_t>(kErrorInvalidParameter);
    const auto& entry = values[index];
    // The name buffer counts characters and needs room for the terminator: a 5-character name
    // needs 6. On failure the count is left unchanged; on success it excludes the terminator.
    if (*valueNameChars <= entry.first.size())
        return static_cast<int32_t>(kErrorMoreData);
    std::memcpy(valueName, entry.first.data(), entry.first.size() * sizeof(char16_t));
    valueName[entry.first.size()] = u'\0';
    *valueNameChars = static_cast<uint32_t>(entry.first.size());
    auto size = static_cast<uint32_t>(entry.second.bytes.size());
    if (data) {
        // By this point the name and its count have already been written, even though this returns
        // more-data.
        if (!dataBytes || *dataBytes < size)
            return static_cast<int32_t>(kErrorMoreData);
        if (size)
            std::memcpy(data, entry.second.bytes.data(), size);
    }
    if (type)
        *type = entry.second.type;
    if (dataBytes)
        *dataBytes = size;
    return 0;
}

// Counted before validation, so callCount includes closes of bad handles. Only key handles close
// here; a service or device-set handle gets the invalid-handle code.
int32_t FakePlatform::regCloseKey(RegKeyHandle key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    count("RegCloseKey");
    if (!findHandle(key, OpenHandle::Key))
        return kInvalidHandle;
    handles_.erase(key);
    return 0;
}

} // namespace fake
