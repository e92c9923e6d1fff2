/*
 * Prints a DRS profile's information, then its applications and its own settings, and lists every
 * profile of a session through NvAPI_DRS_EnumProfiles. printProfile reads the profile info first
 * because its counts size the heap arrays handed to the driver; a list is skipped when its count
 * is zero. An NvAPI failure is reported through ctx.out and ends only the current profile's
 * output. Each wide string gets a zero in its last element before it is printed.
 */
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
    // count must be nonzero, since records[0] is written; printProfile calls the list printers
    // only for nonzero counts. Only the first record's version is set.
    records[0].version = version;
    return records;
}

NvAPI_Status printApplications(CommandContext& ctx, NvDRSProfileHandle profile, NvU32 numOfApps) {
    auto apps = recordArray<NVDRS_APPLICATION_V4>(numOfApps, NVDRS_APPLICATION_VER_V4);
    // count goes in as the array's capacity and comes back as the number of records the driver
    // returned.
    NvU32 count = numOfApps;
    const NvAPI_Status status =
        NvAPI_DRS_EnumApplications(*ctx.session, profile, 0, &count, apps.get());
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return status;
    }
    // For example, if the driver reports 5 records for an array of 3, only 3 are printed.
    count = std::min(count, numOfApps); // never read past the array
    for (NvU32 i = 0; i < count; ++i) {
        auto& app = apps[i];
        // These zeros keep %s inside the array even when the driver filled every unit.
        app.appName[NVAPI_UNICODE_STRING_MAX - 1] = 0;
        app.userFriendlyName[NVAPI_UNICODE_STRING_MAX - 1] = 0;
        ctx.out.printWideText(u"\n\tExecutable: %s", {app.appName});
        ctx.out.printWideText(u"\n\t\tUser Friendly Name: %s", {app.userFriendlyName});
        ctx.out.printText("\n\t\tIs Predefined: %d", static_cast<int>(app.isPredefined));
    }
    return NVAPI_OK;
}

void printSetting(CommandContext& ctx, NVDRS_SETTING& setting) {
    if (setting.settingName[0] == 0xCDCD) {
        ctx.out.printText("\n\tSetting Name: <NONE>");
    } else {
        setting.settingName[NVAPI_UNICODE_STRING_MAX - 1] = 0;
        ctx.out.printWideText(u"\n\tSetting Name: %s", {setting.settingName});
    }
    ctx.out.printText("\n\t\tSetting ID: %X", static_cast<unsigned>(setting.settingId));
    ctx.out.printText("\n\t\tPredefined? : %d", static_cast<int>(setting.isCurrentPredefined));
    switch (setting.settingType) {
    case NVDRS_DWORD_TYPE:
        ctx.out.printText("\n\t\tSetting Value: %X",
                          static_cast<unsigned>(setting.u32CurrentValue));
        break;
    case NVDRS_BINARY_TYPE: {
        const auto& binary = setting.binaryCurrentValue;
        ctx.out.printText("\n\t\tSetting Binary (length=%d) :",
                          static_cast<int>(binary.valueLength));
        // The full length is printed, but at most 200 bytes are listed. A length of 300 prints
        // "length=300" and then 200 bytes, each as a space and two lower-case hex digits, hence 3
        // bytes reserved per byte plus the newline.
        const NvU32 shown = std::min(binary.valueLength, kBinaryBytesShown);
        std::string bytes;
        bytes.reserve(shown * 3 + 1);
        static const char digits[] = "0123456789abcdef";
        for (NvU32 i = 0; i < shown; ++i) {
            bytes.push_back(' ');
            bytes.push_back(digits[binary.valueData[i] >> 4]);
            bytes.push_back(digits[binary.valueData[i] & 15]);
        }
        // This block ends with a newline, while the other lines only begin with one.
        bytes.push_back('\n');
        ctx.out.printText("%s", bytes.c_str());
        break;
    }
    case NVDRS_WSTRING_TYPE:
        setting.wszCurrentValue[NVAPI_UNICODE_STRING_MAX - 1] = 0;
        ctx.out.printWideText(u"\n\t\tSetting Value: %s", {setting.wszCurrentValue});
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
    // The info is zero-filled and given its version before the driver fills it.
    NVDRS_PROFILE info{};
    info.version = NVDRS_PROFILE_VER;
    NvAPI_Status status = NvAPI_DRS_GetProfileInfo(*ctx.session, profile, &info);
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return status;
    }
    info.profileName[NVAPI_UNICODE_STRING_MAX - 1] = 0;
    ctx.out.printWideText(u"\n\tProfile Name: %s", {info.profileName});
    ctx.out.printText("\n\tNumber of Applications associated with the Profile: %d",
                      static_cast<int>(info.numOfApps));
    ctx.out.printText("\n\tNumber of Settings associated with the Profile: %d",
                      static_cast<int>(info.numOfSettings));
    ctx.out.printText("\n\tIs Predefined: %d", static_cast<int>(info.isPredefined));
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
    // The closing newline is printed only when both lists succeeded.
    ctx.out.printText("\n");
    return NVAPI_OK;
}

void enumerateProfiles(CommandContext& ctx) {
    NvDRSProfileHandle profile = nullptr;
    NvU32 index = 0;
    NvAPI_Status status = NvAPI_DRS_EnumProfiles(*ctx.session, index, &profile);
    while (status == NVAPI_OK) {
        ctx.out.printText("\nProfile[%d]:", static_cast<int>(index));
        // The status is ignored, so the next index is still tried after a failed profile.
        printProfile(ctx, profile); // a failure ends only this profile's output
        ++index;
        status = NvAPI_DRS_EnumProfiles(*ctx.session, index, &profile);
    }
    // NVAPI_END_ENUMERATION is the normal end, including at index 0 when there are no profiles.
    // Any other status, such as a bad session at the first call, is reported.
    if (status != NVAPI_END_ENUMERATION) {
        ctx.out.reportNvapiError(status);
    }
}

} // namespace tovrin
