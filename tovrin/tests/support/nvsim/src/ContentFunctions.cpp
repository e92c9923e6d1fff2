// Applications and settings of a profile.
#include "DriverFunctions.h"

#include "DriverState.h"
#include "DrsCall.h"
#include "RecordText.h"

#include <NvApiInterfaceIds.h>

#include <algorithm>
#include <cstring>

namespace nvsim {

namespace {

// Which slice of a list an enumeration call returns, or why none.
NvAPI_Status enumerationSlice(size_t total, NvU32 startIndex, NvU32 room, size_t& count) {
    // An empty list answers a first call with zero records rather than END_ENUMERATION. Otherwise
    // any start at or past the end ends the enumeration. Example: total 5, start 3, room 10 gives
    // count 2.
    if (total == 0 && startIndex == 0) {
        count = 0;
        return NVAPI_OK;
    }
    if (startIndex >= total) {
        return NVAPI_END_ENUMERATION;
    }
    count = std::min<size_t>(room, total - startIndex);
    return NVAPI_OK;
}

// Only the output field of the setting's type is written; the other fields keep whatever they
// held.
void writeValue(const SettingValue& value, SettingType type, NvU32& dword,
                NVDRS_BINARY_SETTING& binary, NvUnicodeChar* text) {
    switch (type) {
    case SettingType::Dword:
        dword = value.dword;
        break;
    case SettingType::Binary:
        binary.valueLength = static_cast<NvU32>(value.binary.size());
        std::copy(value.binary.begin(), value.binary.end(), binary.valueData);
        break;
    case SettingType::String:
    case SettingType::WString:
        writeUnicodeField(text, value.text);
        break;
    }
}

} // namespace

NvAPI_Status sim_DRS_CreateApplication(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                       NVDRS_APPLICATION_V4* application) {
    // Any status other than NVAPI_OK from ProfileCall is returned before the record is read.
    ProfileCall target(nvapi_id::DRS_CreateApplication, session, profile, {application});
    if (target.status() != NVAPI_OK) {
        return target.status();
    }
    // Only version 4 records are accepted.
    if (application->version != NVDRS_APPLICATION_VER_V4) {
        return NVAPI_INCOMPATIBLE_STRUCT_VERSION;
    }
    Application app;
    // Each pair ties a member of app to the record's fixed-size text field, so one loop reads all
    // five.
    const std::pair<std::u16string*, const NvUnicodeChar*> fields[] = {
        {&app.appName, application->appName},
        {&app.userFriendlyName, application->userFriendlyName},
        {&app.launcher, application->launcher},
        {&app.fileInFolder, application->fileInFolder},
        {&app.commandLine, application->commandLine}};
    for (const auto& [text, field] : fields) {
        const auto value = readUnicodeField(field);
        // A field that readUnicodeField rejects fails the whole call before the profile is
        // changed.
        if (!value) {
            return NVAPI_INVALID_ARGUMENT;
        }
        *text = *value;
    }
    // Only appName is required; the other four texts may be empty.
    if (app.appName.empty()) {
        return NVAPI_INVALID_ARGUMENT;
    }
    app.isMetro = application->isMetro != 0;
    app.isCommandLine = application->isCommandLine != 0;
    // One executable identity belongs to one profile at a time.
    if (target.db().findApplicationOwner(app)) {
        return NVAPI_EXECUTABLE_ALREADY_IN_USE;
    }
    // The application is appended, so an enumeration returns it last.
    target.profile().applications.push_back(std::move(app));
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_EnumApplications(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                      NvU32 startIndex, NvU32* appCount,
                                      NVDRS_APPLICATION_V4* applications) {
    ProfileCall target(nvapi_id::DRS_EnumApplications, session, profile, {appCount, applications});
    if (target.status() != NVAPI_OK) {
        return target.status();
    }
    // Only the first record's version is checked; the records after it are filled in regardless.
    if (applications[0].version != NVDRS_APPLICATION_VER_V4) {
        return NVAPI_INCOMPATIBLE_STRUCT_VERSION;
    }
    size_t count = 0;
    const auto& list = target.profile().applications;
    // *appCount is the caller's capacity on the way in and the number of records written on the
    // way out.
    if (const auto status = enumerationSlice(list.size(), startIndex, *appCount, count);
        status != NVAPI_OK) {
        return status;
    }
    for (size_t i = 0; i < count; ++i) {
        // startIndex + i stays in range because count is at most total minus startIndex.
        const auto& app = list[startIndex + i];
        auto& record = applications[i];
        record.version = NVDRS_APPLICATION_VER_V4;
        record.isPredefined = app.isPredefined ? 1 : 0;
        writeUnicodeField(record.appName, app.appName);
        writeUnicodeField(record.userFriendlyName, app.userFriendlyName);
        writeUnicodeField(record.launcher, app.launcher);
        writeUnicodeField(record.fileInFolder, app.fileInFolder);
        writeUnicodeField(record.commandLine, app.commandLine);
        record.isMetro = app.isMetro ? 1 : 0;
        record.isCommandLine = app.isCommandLine ? 1 : 0;
        record.reserved = 0;
    }
    *appCount = static_cast<NvU32>(count);
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_SetSetting(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                NVDRS_SETTING* setting) {
    ProfileCall target(nvapi_id::DRS_SetSetting, session, profile, {setting});
    if (target.status() != NVAPI_OK) {
        return target.status();
    }
    if (setting->version != NVDRS_SETTING_VER) {
        return NVAPI_INCOMPATIBLE_STRUCT_VERSION;
    }
    // Types above WString are rejected before the cast, so the cast only yields SettingType values
    // 0 to 3.
    if (setting->settingType > NVDRS_WSTRING_TYPE) {
        return NVAPI_INVALID_ARGUMENT;
    }
    const auto type = static_cast<SettingType>(setting->settingType);
    SettingValue value;
    switch (type) {
    case SettingType::Dword:
        value.dword = setting->u32CurrentValue;
        break;
    case SettingType::Binary:
        // The length is checked before anything is copied out of valueData.
        if (setting->binaryCurrentValue.valueLength > NVAPI_BINARY_DATA_MAX) {
            return NVAPI_SETTING_SIZE_TOO_LARGE;
        }
        value.binary.assign(setting->binaryCurrentValue.valueData,
                            setting->binaryCurrentValue.valueData +
                                setting->binaryCurrentValue.valueLength);
        break;
    case SettingType::String:
    case SettingType::WString: {
        const auto text = readUnicodeField(setting->wszCurrentValue);
        if (!text) {
            return NVAPI_INVALID_ARGUMENT;
        }
        value.text = *text;
        break;
    }
    }
    // An empty name is allowed. For an existing setting it keeps the stored name; for a new
    // setting it stores the empty name.
    const auto name = readUnicodeField(setting->settingName);
    if (!name) {
        return NVAPI_INVALID_ARGUMENT;
    }
    // Setting IDs listed in predefinedOnlySettings may only be set on predefined profiles. The
    // check runs after the value and name are parsed, so malformed input reports INVALID_ARGUMENT
    // first.
    if (!target.profile().isPredefined &&
        target.db().predefinedOnlySettings.count(setting->settingId) != 0) {
        return NVAPI_INVALID_USER_SETTING;
    }
    auto& settings = target.profile().settings;
    const auto existing = std::find_if(settings.begin(), settings.end(), [&](const Setting& s) {
        return s.id == setting->settingId;
    });
    if (existing != settings.end()) {
        // A setting keeps the type it was created with; only its value can change.
        if (existing->type != type) {
            return NVAPI_DATATYPE_MISMATCH;
        }
        // The profile now holds its own value; a predefined one stays known.
        existing->location = SettingLocation::Current;
        // predefinedValue is left untouched, so the driver's predefined value is still reported
        // alongside the new current one.
        existing->isCurrentPredefined = false;
        existing->currentValue = std::move(value);
        if (!name->empty()) {
            existing->name = *name;
        }
        return NVAPI_OK;
    }
    // A new setting has no predefined value and is not marked current-predefined.
    Setting added;
    added.id = setting->settingId;
    added.name = *name;
    added.type = type;
    added.location = SettingLocation::Current;
    added.currentValue = std::move(value);
    settings.push_back(std::move(added));
    return NVAPI_OK;
}

NvAPI_Status sim_DRS_EnumSettings(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                  NvU32 startIndex, NvU32* settingsCount, NVDRS_SETTING* settings) {
    ProfileCall target(nvapi_id::DRS_EnumSettings, session, profile, {settingsCount, settings});
    if (target.status() != NVAPI_OK) {
        return target.status();
    }
    // Only the first record's version is checked, as in EnumApplications.
    if (settings[0].version != NVDRS_SETTING_VER) {
        return NVAPI_INCOMPATIBLE_STRUCT_VERSION;
    }
    size_t count = 0;
    const auto& list = target.profile().settings;
    if (const auto status = enumerationSlice(list.size(), startIndex, *settingsCount, count);
        status != NVAPI_OK) {
        return status;
    }
    for (size_t i = 0; i < count; ++i) {
        const auto& source = list[startIndex + i];
        auto& record = settings[i];
        // Like a driver, the version word is left as the caller set it: only
        // the first record's, so a caller that passes a record on must set it.
        writeUnicodeField(record.settingName, source.name);
        record.settingId = source.id;
        // This relies on SettingType and SettingLocation using the driver's numbering, as
        // SetSetting does when it casts the other way.
        record.settingType = static_cast<NVDRS_SETTING_TYPE>(source.type);
        record.settingLocation = static_cast<NVDRS_SETTING_LOCATION>(source.location);
        record.isCurrentPredefined = source.isCurrentPredefined ? 1 : 0;
        record.isPredefinedValid = source.predefinedValue ? 1 : 0;
        // Both DWORD fields are zeroed so a setting of another type does not leave the caller's
        // earlier numbers in them; binary and text fields are not cleared.
        record.u32PredefinedValue = 0;
        record.u32CurrentValue = 0;
        // The predefined fields are filled only when a predefined value exists, and
        // isPredefinedValid tells the caller which case applies.
        if (source.predefinedValue) {
            writeValue(*source.predefinedValue, source.type, record.u32PredefinedValue,
                       record.binaryPredefinedValue, record.wszPredefinedValue);
        }
        writeValue(source.currentValue, source.type, record.u32CurrentValue,
                   record.binaryCurrentValue, record.wszCurrentValue);
    }
    *settingsCount = static_cast<NvU32>(count);
    return NVAPI_OK;
}

} // namespace nvsim
