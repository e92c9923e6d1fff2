// getGloProf, setGloProf and addLarkspin.
#pragma once

#include "CommandContext.h"

#include <string>

namespace tovrin {

constexpr const char16_t* kLarkspinProfileName = u"Larkspin";
constexpr const char16_t* kBaseProfileName = u"Workstation App - Dynamic Streaming";
constexpr const char16_t* kJavaApplicationName = u"javaw.exe";

// Prints the name of the current global profile.
void getGlobalProfile(CommandContext& ctx);

// Makes the named profile global and saves. name holds at most 2047 UTF-16
// units (the front end refuses longer names before any driver call).
NvAPI_Status setGlobalProfile(CommandContext& ctx, const std::u16string& name);

// Creates or refreshes "Larkspin" from the base profile, binds javaw.exe and
// saves. Sets ctx.endProgramStatus to -1 when the base profile is missing.
NvAPI_Status addLarkspinProfile(CommandContext& ctx);

// Creates "Larkspin" as a copy of the base profile (or finds it when it
// exists) into newProfile, and copies every base setting onto it.
NvAPI_Status copyBaseProfile(CommandContext& ctx, NvDRSProfileHandle* baseProfile,
                             NvDRSProfileHandle* newProfile);

// Binds javaw.exe to the profile.
NvAPI_Status addJavaApplication(CommandContext& ctx, NvDRSProfileHandle* profile);

} // namespace tovrin
