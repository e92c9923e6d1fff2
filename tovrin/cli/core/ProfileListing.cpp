#include "ProfileListing.h"

#include <NvApi.h>

#include <algorithm>
#include <memory>

namespace tovrin {

namespace {

// Binary values are shown up to this many bytes.
constexpr NvU32 kBinaryBytesShown = 200;

// Records are large (20 KB per application, 12 KB per setting), so each
// profile gets heap arrays sized by its own counts, released before the next.
template <typename Record> std::unique_ptr<Record[]> recordArray(NvU32 count, NvU32 version) {
    // Not zero-filled: the driver fills each record it counts, and only those are read.
    std::unique_ptr<Record[]> records(new Record[count]);
    records[0].version = version;
    return records;
}

NvAPI_Status printApplications(CommandContext& ctx, NvDRSProfileHandle profile, NvU32 numOfApps) {
    auto apps = recordArray<NVDRS_APPLICATION_V4>(numOfApps, NVDRS_APPLICATION_VER_V4);
    NvU32 count = numOfApps;
    const NvAPI_Status status =
        NvAPI_DRS_EnumApplications(*ctx.session, profile, 0, &count, apps.get());
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return status;
    }
    count = std::min(count, numOfApps); // never read past the array
    for (NvU32 i = 0; i < count; ++i) {
        auto& app = apps[i];
        app.appName[NVAPI_UNICODE_STRING_MAX - 1] = 0;
        app.userFriendlyName[NVAPI_UNICODE_STRING_MAX - 1] = 0;
        // "\n\tExecutable: %s", "\n\t\tUser Friendly Name: %s", "\n\t\tIs Predefined: %d"
        ctx.out.line()
            .text("\n\tExecutable: ")
            .wide(app.appName, NVAPI_UNICODE_STRING_MAX)
            .text("\n\t\tUser Friendly Name: ")
            .wide(app.userFriendlyName, NVAPI_UNICODE_STRING_MAX)
            .text("\n\t\tIs Predefined: ")
            .decimal(static_cast<int32_t>(app.isPredefined));
    }
    return NVAPI_OK;
}

// The setting's lines, as the formats in the comments print them.
void printSetting(CommandContext& ctx, NVDRS_SETTING& setting) {
    auto line = ctx.out.line();
    if (setting.settingName[0] == 0xCDCD) {
        line.text("\n\tSetting Name: <NONE>");
    } else {
        setting.settingName[NVAPI_UNICODE_STRING_MAX - 1] = 0;
        line.text("\n\tSetting Name: ")
            .wide(setting.settingName, NVAPI_UNICODE_STRING_MAX); // "\n\tSetting Name: %s"
    }
    // "\n\t\tSetting ID: %X", "\n\t\tPredefined? : %d"
    line.text("\n\t\tSetting ID: ")
        .hex(setting.settingId)
        .text("\n\t\tPredefined? : ")
        .decimal(static_cast<int32_t>(setting.isCurrentPredefined));
    switch (setting.settingType) {
    case NVDRS_DWORD_TYPE: // "\n\t\tSetting Value: %X"
        line.text("\n\t\tSetting Value: ").hex(setting.u32CurrentValue);
        break;
    case NVDRS_BINARY_TYPE: { // "\n\t\tSetting Binary (length=%d) :", " %02x" per byte, "\n"
        const auto& binary = setting.binaryCurrentValue;
        line.text("\n\t\tSetting Binary (length=")
            .decimal(static_cast<int32_t>(binary.valueLength))
            .text(") :")
            .hexBytes(binary.valueData, std::min(binary.valueLength, kBinaryBytesShown))
            .text("\n");
        break;
    }
    case NVDRS_WSTRING_TYPE: // "\n\t\tSetting Value: %s"
        setting.wszCurrentValue[NVAPI_UNICODE_STRING_MAX - 1] = 0;
        line.text("\n\t\tSetting Value: ").wide(setting.wszCurrentValue, NVAPI_UNICODE_STRING_MAX);
        break;
    default: // string type 2 and unknown types show no value
        break;
    }
}

NvAPI_Status printSettings(CommandContext& ctx, NvDRSProfileHandle profile, NvU32 numOfSettings) {
    auto settings = recordArray<NVDRS_SETTING>(numOfSettings, NVDRS_SETTING_VER);
    NvU32 count = numOfSettings;
    const NvAPI_Status status =
        NvAPI_DRS_EnumSettings(*ctx.session, profile, 0, &count, settings.get());
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return status;
    }
    count = std::min(count, numOfSettings);
    for (NvU32 i = 0; i < count; ++i) {
        // Settings inherited from elsewhere are not the profile's own.
        if (settings[i].settingLocation == NVDRS_CURRENT_PROFILE_LOCATION) {
            printSetting(ctx, settings[i]);
        }
    }
    return NVAPI_OK;
}

} // namespace

NvAPI_Status printProfile(CommandContext& ctx, NvDRSProfileHandle profile) {
    NVDRS_PROFILE info{};
    info.version = NVDRS_PROFILE_VER;
    NvAPI_Status status = NvAPI_DRS_GetProfileInfo(*ctx.session, profile, &info);
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return status;
    }
    info.profileName[NVAPI_UNICODE_STRING_MAX - 1] = 0;
    // "\n\tProfile Name: %s", then the counts and the flag as "%d"
    ctx.out.line()
        .text("\n\tProfile Name: ")
        .wide(info.profileName, NVAPI_UNICODE_STRING_MAX)
        .text("\n\tNumber of Applications associated with the Profile: ")
        .decimal(static_cast<int32_t>(info.numOfApps))
        .text("\n\tNumber of Settings associated with the Profile: ")
        .decimal(static_cast<int32_t>(info.numOfSettings))
        .text("\n\tIs Predefined: ")
        .decimal(static_cast<int32_t>(info.isPredefined));
    if (info.numOfApps != 0) {
        status = printApplications(ctx, profile, info.numOfApps);
        if (status != NVAPI_OK) {
            return status;
        }
    }
    if (info.numOfSettings != 0) {
        status = printSettings(ctx, profile, info.numOfSettings);
        if (status != NVAPI_OK) {
            return status;
        }
    }
    ctx.out.line().text("\n");
    return NVAPI_OK;
}

void enumerateProfiles(CommandContext& ctx) {
    NvDRSProfileHandle profile = nullptr;
    NvU32 index = 0;
    NvAPI_Status status = NvAPI_DRS_EnumProfiles(*ctx.session, index, &profile);
    while (status == NVAPI_OK) {
        ctx.out.line().text("\nProfile[").decimal(static_cast<int32_t>(index)).text("]:");
        printProfile(ctx, profile); // a failure ends only this profile's output
        ++index;
        status = NvAPI_DRS_EnumProfiles(*ctx.session, index, &profile);
    }
    if (status != NVAPI_END_ENUMERATION) {
        ctx.out.reportNvapiError(status);
    }
}

} // namespace tovrin
