// Fake setup library: display-device interfaces, their properties and the
// driver store.
#include "FakePlatform.h"

#include <cstring>

namespace fake {

using namespace driverapi;

namespace {
// Error codes this part of the fake reports alongside the shared ones; kDigcfAllClasses is the
// flag bit that lets setupDiGetClassDevs run without a class GUID.
constexpr uint32_t kInvalidFlags = 1004;
constexpr uint32_t kElementNotFound = 1168;
constexpr uint32_t kDigcfAllClasses = 0x4;
// The display adapter device class {4d36e968-e325-11ce-bfc1-08002be10318}.
constexpr Guid kDisplayClass = {
    0x4D36E968, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// Two property keys match only when both the format GUID and the property id agree.
bool sameKey(const DevPropKey& a, const DevPropKey& b) {
    return a.fmtid == b.fmtid && a.pid == b.pid;
}
} // namespace

// The device's position in devices_ becomes its identity: device sets store these indices, and the
// handles given out carry index + 1.
void FakePlatform::addDisplayInterface(const DisplayInterface& device) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    devices_.push_back(device);
}

// The INF name is stored case-folded, so later lookups ignore ASCII case; the full path is kept as
// given, and a second call for the same name replaces it.
void FakePlatform::setDriverStoreLocation(const std::u16string& infName,
                                          const std::u16string& fullPath) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    driverStore_[foldCase(infName)] = fullPath;
}

// Resolves a caller's device record back to a fake device. The set must be an open device-set
// handle and the record must carry the exact struct size. Its reserved field must equal index + 1
// for an index that is in this set. Callers hold mutex_, since this neither locks nor sets an
// error.
const DisplayInterface* FakePlatform::deviceOf(DevInfoHandle set, const SpDevInfoData* device) {
    OpenHandle* open = findHandle(set, OpenHandle::DeviceSet);
    if (!open || !device || device->cbSize != sizeof(SpDevInfoData))
        return nullptr;
    for (std::size_t index : open->devices)
        if (index + 1 == device->reserved)
            return &devices_[index];
    return nullptr;
}

// The enumerator argument is ignored; only the class GUID and the all-classes flag select devices.
DevInfoHandle FakePlatform::setupDiGetClassDevs(const Guid* classGuid, const char16_t*,
                                                uint32_t flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Flags are recorded before failure injection, so tests can inspect them even for calls that
    // were made to fail.
    classDevsFlags_.push_back(flags);
    if (auto code = injected("SetupDiGetClassDevsW")) {
        setLastError(*code);
        return invalidHandleValue();
    }
    // A null class GUID is allowed only together with the all-classes flag; in that case every
    // device joins the set.
    if (!classGuid && !(flags & kDigcfAllClasses)) {
        setLastError(kErrorInvalidParameter);
        return invalidHandleValue();
    }
    // The set snapshots matching device indices now, so devices added later never show up in an
    // already open set.
    OpenHandle set{OpenHandle::DeviceSet, u"", {}};
    for (std::size_t i = 0; i < devices_.size(); ++i)
        if (!classGuid || devices_[i].interfaceClass == *classGuid)
            set.devices.push_back(i);
    void* handle = newHandle(std::move(set));
    succeedPlatformCall();
    return handle;
}

// The device-info argument is ignored and the class GUID is only checked for null; enumeration
// walks the set's own snapshot by position.
int32_t FakePlatform::setupDiEnumDeviceInterfaces(DevInfoHandle set, SpDevInfoData*,
                                                  const Guid* classGuid, uint32_t index,
                                                  SpDeviceInterfaceData* data) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("SetupDiEnumDeviceInterfaces")) {
        setLastError(*code);
        return 0;
    }
    OpenHandle* open = findHandle(set, OpenHandle::DeviceSet);
    if (!open) {
        // Unknown or already destroyed set handles get error 6, the code getProcAddress labels
        // invalid-handle.
        setLastError(6);
        return 0;
    }
    if (!data || data->cbSize != sizeof(SpDeviceInterfaceData)) {
        setLastError(kErrorInvalidUserBuffer);
        return 0;
    }
    // A null class GUID is rejected here even when the set itself was opened with the all-classes
    // flag.
    if (!classGuid) {
        setLastError(kErrorInvalidParameter);
        return 0;
    }
    // Running past the end reports "no more items", which ends the usual enumerate-until-failure
    // loop, e.g. a two-device set fails at index 2.
    if (index >= open->devices.size()) {
        setLastError(kErrorNoMoreItems);
        return 0;
    }
    std::size_t device = open->devices[index];
    data->interfaceClassGuid = devices_[device].interfaceClass;
    data->flags = 1; // SPINT_ACTIVE
    // Storing index + 1 keeps zero free as "not filled in", which the detail and property calls
    // rely on when matching records.
    data->reserved = device + 1;
    succeedPlatformCall();
    return 1;
}

// Follows the two-call protocol: a first call without a buffer learns the size through required, a
// second call fills the buffer. The interface record must come from setupDiEnumDeviceInterfaces on
// this same set.
int32_t FakePlatform::setupDiGetDeviceInterfaceDetail(DevInfoHandle set,
                                                      SpDeviceInterfaceData* data,
                                                      SpDeviceInterfaceDetailDataW* detail,
                                                      uint32_t detailBytes, uint32_t* required,
                                                      SpDevInfoData* device) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("SetupDiGetDeviceInterfaceDetailW")) {
        setLastError(*code);
        return 0;
    }
    OpenHandle* open = findHandle(set, OpenHandle::DeviceSet);
    if (!open) {
        setLastError(6);
        return 0;
    }
    const DisplayInterface* found = nullptr;
    std::size_t foundIndex = 0;
    // A null data pointer matches nothing and ends up as invalid-parameter below.
    for (std::size_t index : open->devices)
        if (data && index + 1 == data->reserved) {
            found = &devices_[index];
            foundIndex = index;
        }
    if (!found) {
        setLastError(kErrorInvalidParameter);
        return 0;
    }
    // Bytes needed are the header up to devicePath plus the path and its terminator; a
    // 10-character path needs 22 bytes beyond the offset of devicePath.
    auto needed = static_cast<uint32_t>(offsetof(SpDeviceInterfaceDetailDataW, devicePath) +
                                        (found->path.size() + 1) * sizeof(char16_t));
    // The size is reported before any buffer check, so every later failure still tells the caller
    // how much to allocate.
    if (required)
        *required = needed;
    // With no detail buffer, a zero byte count is the normal size query and reports insufficient
    // buffer; a nonzero count with no buffer is a bad user buffer.
    if (!detail) {
        setLastError(detailBytes ? kErrorInvalidUserBuffer : kErrorInsufficientBuffer);
        return 0;
    }
    // The header's cbSize must be the fixed struct size, not the total buffer size the caller
    // allocated.
    if (detail->cbSize != sizeof(SpDeviceInterfaceDetailDataW)) {
        setLastError(kErrorInvalidUserBuffer);
        return 0;
    }
    if (detailBytes < needed) {
        setLastError(kErrorInsufficientBuffer);
        return 0;
    }
    // The optional device record is validated before anything is written, so a failure leaves the
    // detail buffer untouched.
    if (device && device->cbSize != sizeof(SpDevInfoData)) {
        setLastError(kErrorInvalidUserBuffer);
        return 0;
    }
    // Copies the path, then writes the terminator itself, since std::u16string data is copied by
    // length only.
    std::memcpy(detail->devicePath, found->path.data(), found->path.size() * sizeof(char16_t));
    detail->devicePath[found->path.size()] = u'\0';
    // Filling the device record with index + 1 lets it be passed straight to the property calls,
    // which match through deviceOf.
    if (device) {
        device->classGuid = kDisplayClass;
        device->devInst = static_cast<uint32_t>(foundIndex + 1);
        device->reserved = foundIndex + 1;
    }
    succeedPlatformCall();
    return 1;
}

// Only four registry properties are modelled, each taken from the device's optional raw value; the
// stored type and bytes are returned as they are.
int32_t FakePlatform::setupDiGetDeviceRegistryProperty(DevInfoHandle set, SpDevInfoData* device,
                                                       uint32_t property, uint32_t* regType,
                                                       uint8_t* buffer, uint32_t bytes,
                                                       uint32_t* required) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("SetupDiGetDeviceRegistryPropertyW")) {
        setLastError(*code);
        return 0;
    }
    const DisplayInterface* found = deviceOf(set, device);
    if (!found) {
        setLastError(kErrorInvalidParameter);
        return 0;
    }
    // Any other property code leaves value null and takes the same "invalid data" path as a
    // property the device lacks.
    const std::optional<RawValue>* value = nullptr;
    switch (property) {
    case kSpdrpService:
        value = &found->service;
        break;
    case kSpdrpUpperFilters:
        value = &found->upperFilters;
        break;
    case kSpdrpLowerFilters:
        value = &found->lowerFilters;
        break;
    case kSpdrpDriver:
        value = &found->driverKey;
        break;
    default:
        break;
    }
    // The platform answers "invalid data" for a property the device lacks.
    if (!value || !value->has_value()) {
        setLastError(kErrorInvalidData);
        return 0;
    }
    // The size and type are written before the buffer check, so a size query still learns both.
    auto size = static_cast<uint32_t>((*value)->bytes.size());
    if (regType)
        *regType = (*value)->type;
    if (required)
        *required = size;
    // Fails when a byte count comes without a buffer, when the buffer is too small, or when a
    // non-empty value is asked for with no buffer. With no buffer, a zero count is a size query
    // (insufficient buffer) and a nonzero count is a bad buffer (invalid user buffer). An empty
    // value with no buffer and zero bytes succeeds.
    if ((!buffer && bytes) || (buffer && bytes < size) || (!buffer && size)) {
        setLastError(buffer || !bytes ? kErrorInsufficientBuffer : kErrorInvalidUserBuffer);
        return 0;
    }
    // Skips memcpy for an empty value, where buffer may be null.
    if (size)
        std::memcpy(buffer, (*value)->bytes.data(), size);
    succeedPlatformCall();
    return 1;
}

// Only the driver-INF-path key is modelled; the value is always returned as a terminated UTF-16
// string.
int32_t FakePlatform::setupDiGetDeviceProperty(DevInfoHandle set, SpDevInfoData* device,
                                               const DevPropKey* key, uint32_t* propertyType,
                                               uint8_t* buffer, uint32_t bytes, uint32_t* required,
                                               uint32_t flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("SetupDiGetDevicePropertyW")) {
        setLastError(*code);
        return 0;
    }
    const DisplayInterface* found = deviceOf(set, device);
    // Unlike the registry call, propertyType is mandatory here and its absence is an invalid
    // parameter.
    if (!found || !key || !propertyType) {
        setLastError(kErrorInvalidParameter);
        return 0;
    }
    if (flags != 0) {
        setLastError(kInvalidFlags);
        return 0;
    }
    // Any other key, or a device without an INF path, reports element-not-found rather than
    // invalid data.
    if (!sameKey(*key, kDevPKeyDeviceDriverInfPath) || !found->infPath) {
        setLastError(kElementNotFound);
        return 0;
    }
    // The size is in bytes and counts the terminator, e.g. "oem1.inf" needs 18 bytes.
    auto size = static_cast<uint32_t>((found->infPath->size() + 1) * sizeof(char16_t));
    *propertyType = kDevPropTypeString;
    if (required)
        *required = size;
    if (!buffer || bytes < size) {
        setLastError(kErrorInsufficientBuffer);
        return 0;
    }
    std::memcpy(buffer, found->infPath->c_str(), size);
    succeedPlatformCall();
    return 1;
}

// Unlike the other calls, the buffer size and required value here are counted in characters, not
// bytes.
int32_t FakePlatform::setupGetInfDriverStoreLocation(const char16_t* infName, char16_t* buffer,
                                                     uint32_t chars, uint32_t* required) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("SetupGetInfDriverStoreLocationW")) {
        setLastError(*code);
        return 0;
    }
    if (!infName) {
        setLastError(kErrorInvalidParameter);
        return 0;
    }
    // The lookup folds case the same way setDriverStoreLocation stored the key, so "OEM1.INF"
    // finds an entry registered as "oem1.inf".
    auto found = driverStore_.find(foldCase(infName));
    if (found == driverStore_.end()) {
        setLastError(kElementNotFound);
        return 0;
    }
    // Needed characters include the terminator, and the memcpy below copies it from c_str().
    auto needed = static_cast<uint32_t>(found->second.size() + 1);
    if (required)
        *required = needed;
    if (!buffer || chars < needed) {
        setLastError(kErrorInsufficientBuffer);
        return 0;
    }
    std::memcpy(buffer, found->second.c_str(), needed * sizeof(char16_t));
    succeedPlatformCall();
    return 1;
}

// Destroy is only counted, never failure-injected, so cleanup always reaches the handle check.
int32_t FakePlatform::setupDiDestroyDeviceInfoList(DevInfoHandle set) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    count("SetupDiDestroyDeviceInfoList");
    if (!findHandle(set, OpenHandle::DeviceSet)) {
        setLastError(6);
        return 0;
    }
    // Erasing the handle makes every later use of it fail with error 6 and lowers openHandles().
    handles_.erase(set);
    succeedPlatformCall();
    return 1;
}

} // namespace fake
