// Tovrin's whole front end, in process, with a command line, a settings
// database and injected driver failures taken from the fuzz input: any
// UTF-16 arguments (unpaired surrogates, very long names, command words in
// any letter case), any database text, any driver call failing with any
// status. Checked each run: the exit status follows the command table,
// nothing crashes, and the driver API client releases what it allocated.
#include "FakePlatformScope.h"
#include "FrontEnd.h"
#include "FuzzText.h"
#include "OutputSink.h"

#include <nvsim/Simulator.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// These are the command words tried as the first argument. expectedStatus matches against this
// same list, so its contents decide the predicted statuses.
const char* const kWords[] = {"help",       "ver",         "getGPUNames", "getGloProf",
                              "setGloProf", "addLarkspin", "enumProfiles"};
// Names put into NVSIM_FAIL by consumeFailures, each followed by an optional "#n" part and an
// "=status" part.
const char* const kFunctions[] = {"Initialize",
                                  "DRS_CreateSession",
                                  "DRS_LoadSettings",
                                  "DRS_SaveSettings",
                                  "DRS_CreateProfile",
                                  "DRS_SetCurrentGlobalProfile",
                                  "DRS_GetCurrentGlobalProfile",
                                  "DRS_GetProfileInfo",
                                  "DRS_FindProfileByName",
                                  "DRS_EnumProfiles",
                                  "DRS_CreateApplication",
                                  "DRS_EnumApplications",
                                  "DRS_SetSetting",
                                  "DRS_EnumSettings",
                                  "EnumPhysicalGPUs",
                                  "GPU_GetFullName",
                                  "GetErrorMessage",
                                  "GetInterfaceVersionString"};
// Statuses put after "=" in the failure list; they are used only as values there.
const int kStatuses[] = {-1, -3, -5, -6, -7, -8, -9, -101, -137, -160, -163, -164, -167};

// Flips the case of each letter on a coin toss, so "ver" may become "vEr", and commandWordMatches
// is exercised on case variants.
std::u16string wordInSomeCase(FuzzedDataProvider& in) {
    std::string word = in.PickValueInArray(kWords);
    std::u16string text;
    for (char c : word) {
        bool flip = in.ConsumeBool();
        if (flip && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        else if (flip && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        text.push_back(static_cast<char16_t>(c));
    }
    return text;
}

// There are four kinds of argument: a command word, a profile name, a run of 'x', or up to 24
// arbitrary units that may include unpaired surrogates and zeros. The runs of 2040 to 2060 units
// straddle the 2048-unit limit that expectedStatus applies to setGloProf.
std::u16string consumeArgument(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return wordInSomeCase(in);
    case 1:
        return u"Base Profile";
    case 2:
        return std::u16string(in.ConsumeIntegralInRange<std::size_t>(2040, 2060), u'x');
    default: {
        std::u16string text;
        std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 24);
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(in.ConsumeIntegral<char16_t>());
        return text;
    }
    }
}

// Builds a comma-separated list such as "DRS_LoadSettings#2=-3,Initialize=-1" with at most two
// entries. An empty list makes the entry point unset NVSIM_FAIL.
std::string consumeFailures(FuzzedDataProvider& in) {
    std::string failures;
    std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 2);
    for (std::size_t i = 0; i < count; ++i) {
        if (!failures.empty())
            failures += ",";
        failures += in.PickValueInArray(kFunctions);
        if (in.ConsumeBool())
            failures += "#" + std::to_string(in.ConsumeIntegralInRange<int>(1, 6));
        failures += "=" + std::to_string(in.PickValueInArray(kStatuses));
    }
    return failures;
}

// Predicts the exit status: -1 without a command word, -2 for an unknown word, and 0 for a known
// one, except setGloProf, which gives 1 without a name or with a name of 2048 units or more.
// Worked example: "setGloProf" followed by 2050 x's gives 1. Injected failures and an absent
// driver never change the prediction.
int expectedStatus(const std::vector<std::u16string>& args, bool& mayEndEarly) {
    mayEndEarly = false;
    if (args.size() < 2)
        return -1;
    for (const char* word : kWords) {
        if (!tovrin::commandWordMatches(args[1], word))
            continue;
        std::string command = word;
        if (command == "setGloProf")
            // A name that does not fit the driver's 2048-unit buffer is refused.
            return args.size() < 3 || args[2].size() >= 2048 ? 1 : 0;
        // A missing base profile ends addLarkspin with -1.
        mayEndEarly = command == "addLarkspin";
        return 0;
    }
    return -2;
}

// The process id keeps parallel fuzzing processes from sharing one database file.
std::string databasePath() {
    return "/tmp/tovrin-fuzz-" + std::to_string(getpid()) + ".json";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<std::u16string> args{u"tovrin.exe"};
    std::size_t argumentCount = in.ConsumeIntegralInRange<std::size_t>(0, 3);
    for (std::size_t i = 0; i < argumentCount; ++i)
        args.push_back(consumeArgument(in));
    std::string failures = consumeFailures(in);
    bool readOnly = in.ConsumeBool();
    bool driverPresent = in.ConsumeIntegralInRange<int>(0, 7) != 0;

    // The rest is the database file; saving may replace it when writable.
    std::string path = databasePath();
    // Leftovers, including the ".saving" file, are removed so each run starts from this input's
    // database alone.
    std::remove(path.c_str());
    std::remove((path + ".saving").c_str());
    {
        std::ofstream file(path, std::ios::binary);
        // The remaining bytes become the database as they are, which may be empty or malformed
        // text.
        std::string text = in.ConsumeRemainingBytesAsString();
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // readOnly gives the file mode 0444; the end of the run sets it back to 0644 before removing
    // it.
    chmod(path.c_str(), readOnly ? 0444 : 0644);
    setenv("NVSIM_DB", path.c_str(), 1);
    if (failures.empty())
        unsetenv("NVSIM_FAIL");
    else
        setenv("NVSIM_FAIL", failures.c_str(), 1);
    // NVSIM_MISSING and NVSIM_GPUS are cleared so that values set earlier in the process do not
    // carry over.
    unsetenv("NVSIM_MISSING");
    unsetenv("NVSIM_GPUS");

    {
        // The platform scope lives only in this block, so its counts are read before it ends.
        // driverPresent is false for one value in eight, which leaves the driver library
        // unregistered.
        fake::FakePlatformScope platform;
        platform->setBuildNumber(u"19045");
        if (driverPresent)
            platform->addSystemModule(
                u"nvapi64.dll", {{"nvapi_QueryInterface", fake::exportOf(&nvapi_QueryInterface)}});
        // The simulator is reset after the environment is set and again after the block, so its
        // state does not pass from one run to the next.
        nvsim::resetForTests();

        tovrin::StringSink sink;
        int status = tovrin::runTovrin(args, sink);
        bool mayEndEarly = false;
        int expected = expectedStatus(args, mayEndEarly);
        // The run passes with the predicted status, or with -1 when addLarkspin was allowed to
        // stop early.
        if (!(status == expected || (mayEndEarly && status == -1))) {
            std::fprintf(stderr, "status %d, expected %d, %zu arguments\n", status, expected,
                         args.size());
            fuzz::fail("exit status follows the command table", args.size() > 1 ? args[1] : u"",
                       args.back());
        }
        FUZZ_CHECK(platform->liveAllocations() == 0 && platform->openHandles() == 0 &&
                       platform->badFrees() == 0,
                   args.back(), u"");
    }
    nvsim::resetForTests();
    chmod(path.c_str(), 0644);
    std::remove(path.c_str());
    std::remove((path + ".saving").c_str());
    return 0;
}
