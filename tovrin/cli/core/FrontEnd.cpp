/*
 * Runs one tovrin command. Start-up initialises NVAPI, creates a session and loads the driver
 * settings into it. Dispatch matches args[1] case-insensitively against a table of command words
 * and calls the matching handler, whose return value is the exit status. runTovrin then destroys
 * the session, unless the command asked to end the program at once. Start-up failures are reported
 * but do not stop dispatch, so a command still runs with whatever session handle start-up left.
 */
#include "FrontEnd.h"

#include "CommandContext.h"
#include "DrsSession.h"
#include "ExitStatus.h"
#include "InfoCommands.h"
#include "ProfileCommands.h"
#include "ProfileListing.h"
#include "TextEncoding.h"

#include <NvApi.h>

namespace tovrin {

namespace {

struct Command {
    const char* word;
    int (*run)(CommandContext& ctx, const std::vector<std::u16string>& args);
};

int runHelp(CommandContext& ctx, const std::vector<std::u16string>&) {
    printHelp(ctx.out);
    return 0;
}

int runVer(CommandContext& ctx, const std::vector<std::u16string>&) {
    printBanner(ctx.out);
    return 0;
}

int runGetGpuNames(CommandContext& ctx, const std::vector<std::u16string>&) {
    printGpuNames(ctx.out);
    return 0;
}

int runGetGloProf(CommandContext& ctx, const std::vector<std::u16string>&) {
    getGlobalProfile(ctx);
    return 0;
}

// A missing name and a name that is too long both end with status 1, after a one-line message.
int runSetGloProf(CommandContext& ctx, const std::vector<std::u16string>& args) {
    if (args.size() < 3) {
        ctx.out.printText("setGloProf missing profile name argument.");
        return kExitMissingProfileName;
    }
    // The driver's name buffer holds 2047 units and a terminator; a longer
    // name would be cut to a different, possibly existing, profile's name.
    if (args[2].size() >= NVAPI_UNICODE_STRING_MAX) {
        ctx.out.printText("setGloProf profile name argument too long (2047 characters at most).");
        return kExitMissingProfileName;
    }
    setGlobalProfile(ctx, args[2]);
    return 0;
}

int runAddLarkspin(CommandContext& ctx, const std::vector<std::u16string>&) {
    addLarkspinProfile(ctx);
    return 0;
}

int runEnumProfiles(CommandContext& ctx, const std::vector<std::u16string>&) {
    enumerateProfiles(ctx);
    return 0;
}

// Compared in this order; the first match wins.
const Command kCommands[] = {
    {"help", runHelp},
    {"ver", runVer},
    {"getGPUNames", runGetGpuNames},
    {"getGloProf", runGetGloProf},
    {"setGloProf", runSetGloProf},
    {"addLarkspin", runAddLarkspin},
    {"enumProfiles", runEnumProfiles},
};

// Each step needs the one before it. The first failure is reported and the later steps are
// skipped, which can leave the handle null.
void startUp(ToolOutput& out, NvDRSSessionHandle* session) {
    NvAPI_Status status = NvAPI_Initialize();
    if (status != NVAPI_OK) {
        out.reportNvapiError(status);
        return;
    }
    status = NvAPI_DRS_CreateSession(session);
    if (status != NVAPI_OK) {
        out.reportNvapiError(status);
        return;
    }
    status = NvAPI_DRS_LoadSettings(*session);
    if (status != NVAPI_OK) {
        out.reportNvapiError(status);
    }
}

int dispatch(CommandContext& ctx, const std::vector<std::u16string>& args) {
    // Only the program name was given: help is printed and the status is -1.
    if (args.size() < 2) {
        printHelp(ctx.out);
        return kExitNoCommand;
    }
    for (const auto& command : kCommands) {
        if (commandWordMatches(args[1], command.word)) {
            return command.run(ctx, args);
        }
    }
    ctx.out.printText("Argument not recognized: '%s'\nType 'help' for details.",
                      toUtf8(args[1]).c_str());
    return kExitUnknownCommand;
}

} // namespace

// Compares unit by unit, folding only A to Z. "ENUMPROFILES" matches "enumProfiles". "enumProfile"
// fails because it runs out of units, and "enumProfilesX" fails the final length check. Non-ASCII
// units are never folded.
bool commandWordMatches(const std::u16string& argument, const char* word) {
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= argument.size()) {
            return false;
        }
        char16_t a = argument[i];
        // Going through unsigned char keeps a byte above 127 from turning negative and wrapping to
        // a large char16_t.
        char16_t b = static_cast<unsigned char>(word[i]);
        if (a >= u'A' && a <= u'Z') {
            a = static_cast<char16_t>(a - u'A' + u'a');
        }
        if (b >= u'A' && b <= u'Z') {
            b = static_cast<char16_t>(b - u'A' + u'a');
        }
        if (a != b) {
            return false;
        }
    }
    return i == argument.size();
}

int runTovrin(const std::vector<std::u16string>& args, OutputSink& sink) {
    ToolOutput out(sink);
    DrsSession session;
    startUp(out, session.address());

    CommandContext ctx{out, session.address(), std::nullopt};
    // If dispatch throws, DrsSession's destructor destroys the session instead.
    const int exitStatus = dispatch(ctx, args);
    if (ctx.endProgramStatus) {
        // The program ends here at once, leaving the session to the driver.
        session.abandon();
        return *ctx.endProgramStatus;
    }
    // Runs even after a failed start-up, with whatever the handle holds.
    session.destroy();
    return exitStatus;
}

} // namespace tovrin
