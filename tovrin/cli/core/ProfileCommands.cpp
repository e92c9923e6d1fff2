/*
 * Carries out the profile commands against the driver settings session held in ctx: reading and
 * setting the global profile, and building the Larkspin profile. Every failing NvAPI call is
 * reported through ctx.out, and commands that change profiles end with saveSettings.
 * addLarkspinProfile drives the others in order: it prints any existing Larkspin, finds the base
 * profile, copies it with copyBaseProfile, binds javaw.exe with addJavaApplication, prints the
 * result and saves. Names reach the driver as fixed-size UTF-16 buffers filled by
 * fillUnicodeString.
 */
#include "ProfileCommands.h"

#include "ExitStatus.h"
#include "ProfileListing.h"
#include "TextEncoding.h"

#include <NvApi.h>

#include <algorithm>
#include <memory>

namespace tovrin {

namespace {

// A zero-terminated name in a driver string buffer, zeros to the end.
void fillUnicodeString(NvUnicodeChar* field, std::u16string_view text) {
    // At most MAX-1 units are kept, so the last slot always stays zero; a name of MAX units or
    // more is cut to MAX-1.
    const size_t length = std::min<size_t>(text.size(), NVAPI_UNICODE_STRING_MAX - 1);
    // Zeroing the whole field first both terminates the name and leaves no stale units after it.
    std::fill(field, field + NVAPI_UNICODE_STRING_MAX, NvUnicodeChar(0));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), field);
}

// The last step of every command that changes profiles.
NvAPI_Status saveSettings(CommandContext& ctx) {
    ctx.out.printText("\nSaving driver settings...");
    // Commits the changes made in the session; the status is returned so the command can pass it
    // on as its result.
    const NvAPI_Status status = NvAPI_DRS_SaveSettings(*ctx.session);
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
    }
    return status;
}

} // namespace

void getGlobalProfile(CommandContext& ctx) {
    NvDRSProfileHandle profile = nullptr;
    NvAPI_Status status = NvAPI_DRS_GetCurrentGlobalProfile(*ctx.session, &profile);
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
    }
    NVDRS_PROFILE info{};
    // The version must be set before the call so the driver knows which layout of the struct it
    // fills.
    info.version = NVDRS_PROFILE_VER;
    status = NvAPI_DRS_GetProfileInfo(*ctx.session, profile, &info);
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return;
    }
    // Forces a terminator in case the driver filled the whole buffer, so the %s output stops
    // inside it.
    info.profileName[NVAPI_UNICODE_STRING_MAX - 1] = 0;
    ctx.out.printWideText(u"Active global profile name: '%s'", {info.profileName});
}

NvAPI_Status setGlobalProfile(CommandContext& ctx, const std::u16string& name) {
    NvAPI_UnicodeString wideName;
    // The driver takes a fixed-size buffer, so the std::u16string is copied into one, cut if too
    // long.
    fillUnicodeString(wideName, name);
    ctx.out.printWideText(u"\nSearching for profile: '%s' ...", {wideName});

    NvDRSProfileHandle profile = nullptr;
    // Looking the name up first gives a missing profile its own message before
    // SetCurrentGlobalProfile is tried.
    NvAPI_Status status = NvAPI_DRS_FindProfileByName(*ctx.session, wideName, &profile);
    if (status != NVAPI_OK) {
        ctx.out.printWideText(u"\nGlobal profile does not exist: '%s' ...", {wideName});
        ctx.out.reportNvapiError(status);
        return status;
    }
    // SetCurrentGlobalProfile takes the name, not the handle found above.
    status = NvAPI_DRS_SetCurrentGlobalProfile(*ctx.session, wideName);
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return status;
    }
    // printText formats narrow text, so the wide name is converted to UTF-8 here.
    ctx.out.printText("\nGlobal profile set: '%s' ...", toUtf8(name).c_str());
    // The save's status becomes the command's result.
    return saveSettings(ctx);
}

NvAPI_Status addJavaApplication(CommandContext& ctx, NvDRSProfileHandle* profile) {
    // The record is large, so it lives on the heap; make_unique<T>() value-initialises it, so
    // every field not set below is zero.
    auto app = std::make_unique<NVDRS_APPLICATION_V4>(); // zero-filled
    app->version = NVDRS_APPLICATION_VER_V4;
    // The executable name is what binds the application; the friendly name reuses the profile's
    // name.
    fillUnicodeString(app->appName, kJavaApplicationName);
    fillUnicodeString(app->userFriendlyName, kLarkspinProfileName);
    const NvAPI_Status status = NvAPI_DRS_CreateApplication(*ctx.session, *profile, app.get());
    if (status != NVAPI_OK) {
        ctx.out.printWideText(u"\nCouldn't associate app '%s' with profile.",
                              {kJavaApplicationName});
        ctx.out.reportNvapiError(status);
        return status;
    }
    return NVAPI_OK;
}

NvAPI_Status copyBaseProfile(CommandContext& ctx, NvDRSProfileHandle* baseProfile,
                             NvDRSProfileHandle* newProfile) {
    NVDRS_PROFILE base{};
    base.version = NVDRS_PROFILE_VER;
    NvAPI_Status status = NvAPI_DRS_GetProfileInfo(*ctx.session, *baseProfile, &base);
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return status;
    }
    ctx.out.printText("\nCopying profile...");

    NVDRS_PROFILE created = base; // version, gpuSupport and numOfSettings stay
    // The copy is a user profile that starts with no applications; addJavaApplication adds the
    // binding afterwards.
    created.isPredefined = 0;
    created.numOfApps = 0;
    fillUnicodeString(created.profileName, kLarkspinProfileName);
    status = NvAPI_DRS_CreateProfile(*ctx.session, &created, newProfile);
    // NAME_IN_USE is the one failure that does not end the copy: newProfile then receives the
    // existing profile's handle.
    if (status == NVAPI_PROFILE_NAME_IN_USE) {
        // It exists already: refresh it instead.
        status = NvAPI_DRS_FindProfileByName(*ctx.session, created.profileName, newProfile);
        if (status != NVAPI_OK) {
            ctx.out.printText("\nProfiles exists but can't find it...");
            ctx.out.reportNvapiError(status);
            return status;
        }
    } else if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return status;
    }

    ctx.out.printText("\nCopying settings...");
    // A base with no settings leaves nothing to copy, and the array below would have no first
    // element to set the version on.
    if (base.numOfSettings == 0) {
        return NVAPI_OK;
    }
    // Sized by the count from GetProfileInfo and value-initialised; only the first record's
    // version is set before enumeration, as the listing does.
    auto settings = std::make_unique<NVDRS_SETTING[]>(base.numOfSettings);
    settings[0].version = NVDRS_SETTING_VER;
    // count goes in as the array's size and comes back as the number of records the driver filled.
    NvU32 count = base.numOfSettings;
    status = NvAPI_DRS_EnumSettings(*ctx.session, *baseProfile, 0, &count, settings.get());
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        return status;
    }
    count = std::min(count, base.numOfSettings); // never read past the array
    for (NvU32 i = 0; i < count; ++i) {
        // Each record is passed back to the driver on its own, so each carries its version.
        settings[i].version = NVDRS_SETTING_VER;
        status = NvAPI_DRS_SetSetting(*ctx.session, *newProfile, &settings[i]);
        // A setting the driver refuses is reported and the copy goes on with the next one.
        if (status != NVAPI_OK) {
            ctx.out.printText("\nUnknown Setting ID? %X",
                              static_cast<unsigned>(settings[i].settingId));
            ctx.out.reportNvapiError(status);
        }
    }
    // Returns the status of the last SetSetting: with five settings where only the second fails,
    // the result is NVAPI_OK, the failure having been printed.
    return status;
}

NvAPI_Status addLarkspinProfile(CommandContext& ctx) {
    // found is used twice: first for an existing Larkspin, then for the base profile.
    NvDRSProfileHandle found = nullptr;
    NvDRSProfileHandle created = nullptr;

    ctx.out.printWideText(u"Searching for profile: '%s' ...", {kLarkspinProfileName});
    NvAPI_UnicodeString larkspin;
    fillUnicodeString(larkspin, kLarkspinProfileName);
    // Only informative: an existing Larkspin is printed here, and copyBaseProfile later refreshes
    // it through the NAME_IN_USE path.
    if (NvAPI_DRS_FindProfileByName(*ctx.session, larkspin, &found) == NVAPI_OK) {
        ctx.out.printText("Larkspin profile already exists:");
        printProfile(ctx, found);
    } else {
        ctx.out.printText(" Profile not found.");
    }

    ctx.out.printWideText(u"\nSearching for global profile: '%s'", {kBaseProfileName});
    NvDRSProfileHandle global = nullptr;
    NvAPI_Status status = NvAPI_DRS_GetCurrentGlobalProfile(*ctx.session, &global);
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
    }

    NvAPI_UnicodeString baseName;
    fillUnicodeString(baseName, kBaseProfileName);
    // Without the base profile there is nothing to copy, so the command stops here and sets the
    // exit status.
    status = NvAPI_DRS_FindProfileByName(*ctx.session, baseName, &found);
    if (status != NVAPI_OK) {
        ctx.out.reportNvapiError(status);
        ctx.endProgramStatus = kExitBaseProfileMissing;
        return status;
    }
    ctx.out.printText("\nFound global profile:");
    printProfile(ctx, found);

    copyBaseProfile(ctx, &found, &created); // goes on whatever happened
    // created holds whatever copyBaseProfile stored: a new profile or the existing Larkspin.
    addJavaApplication(ctx, &created);

    ctx.out.printText("\nThe following new profile has been created:\n");
    printProfile(ctx, created);

    // One save at the end writes the created profile, the copied settings and the application
    // binding together.
    return saveSettings(ctx);
}

} // namespace tovrin
