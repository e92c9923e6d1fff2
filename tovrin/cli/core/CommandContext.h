// What a command handler gets: the output, the address of the run's session
// handle, and a way to end the program with a status.
#pragma once

#include "ToolOutput.h"

#include <NvApiTypes.h>

#include <optional>

namespace tovrin {

struct CommandContext {
    ToolOutput& out;
    NvDRSSessionHandle* session;

    // Set by the one command that ends the program at once; the front end
    // then returns this status without destroying the session.
    std::optional<int> endProgramStatus;
};

} // namespace tovrin
