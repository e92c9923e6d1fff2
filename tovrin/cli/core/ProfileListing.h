// enumProfiles, and the per-profile printer that addLarkspin uses too.
#pragma once

#include "CommandContext.h"

namespace tovrin {

// Lists every profile; failures are printed, never returned.
void enumerateProfiles(CommandContext& ctx);

// Prints one profile's header, applications and own settings; returns 0 when
// the profile was printed to the end, else the failing call's status.
NvAPI_Status printProfile(CommandContext& ctx, NvDRSProfileHandle profile);

} // namespace tovrin
