// Transcripts of whole runs: command line, database and driver state in,
// output and exit status out.
#include "ToolHarness.h"

#include <NvApiInterfaceIds.h>
#include <nvsim/Simulator.h>

#include <gtest/gtest.h>

namespace {

using tooltest::Environment;
using tooltest::ToolHarness;

// Drives whole runs of the front end through ToolHarness. Each Transcript row gives a command
// line, a database fixture, simulator settings for injected failures, missing functions or GPU
// names, and whether the driver is present; the test then checks the exact output and exit status.
// Expected text is inline or a golden file resolved by expectedText, with @DATE@ for the build
// date. Separate tests read the simulator's call counts, which hold until the next run, to see
// which driver functions a command reached. One test checks that a change saved by one run is seen
// by the next run on the same scratch database.
const char* kHelp = "Tovrin: @DATE@"
                    "\nNVAPI Version: NVAPI Simulated Driver R555.01"
                    "\nAvailable parameters:\n"
                    "  ver          -> Print version info about this exe and NVAPI.\n"
                    "  getGPUNames  -> Print a list of all physical GPUs detected.\n"
                    "  getGloProf   -> Get the current global nVidia profile.\n"
                    "  setGloProf   -> Set the global nVidia profile.\n"
                    "  addLarkspin  -> Add the Larkspin profile to the database.\n"
                    "  enumProfiles -> Print all profiles and settings (may be thousands).\n";

// Without a driver, start-up prints one error line with an empty message before the help, and the
// NVAPI version stays empty.
const char* kHelpWithoutDriver =
    "\n NVAPI error: \n"
    "Tovrin: @DATE@"
    "\nNVAPI Version: "
    "\nAvailable parameters:\n"
    "  ver          -> Print version info about this exe and NVAPI.\n"
    "  getGPUNames  -> Print a list of all physical GPUs detected.\n"
    "  getGloProf   -> Get the current global nVidia profile.\n"
    "  setGloProf   -> Set the global nVidia profile.\n"
    "  addLarkspin  -> Add the Larkspin profile to the database.\n"
    "  enumProfiles -> Print all profiles and settings (may be thousands).\n";

// One whole run; status is the exit status it must return, e.g. -1 with no argument, -2 for an
// unknown word, 1 for a missing or too long setGloProf name.
struct Transcript {
    const char* name;
    std::vector<std::u16string> args;
    std::string fixture; // "" for the bundled sample
    // Its three strings fill NVSIM_FAIL, NVSIM_MISSING and NVSIM_GPUS; a null GPU list keeps the
    // simulator's default of one GPU.
    Environment environment;
    // False runs with no driver registered at all.
    bool driverPresent;
    std::string expected; // inline, or "@golden:NAME"
    int status;
};

// Test names, not byte dumps, in the listing.
void PrintTo(const Transcript& row, std::ostream* os) {
    *os << row.name;
}

// Parameterised over kTranscripts; each row builds its own harness, so rows share no scratch
// database.
class Transcripts : public ::testing::TestWithParam<Transcript> {};

// Runs the row's command line on a fresh harness and compares output and status; expectedText
// resolves a golden name or @DATE@, so inline and golden rows are compared the same way.
TEST_P(Transcripts, OutputAndExitStatus) {
    const auto& row = GetParam();
    ToolHarness tool(row.fixture, row.environment);
    const auto result = tool.run(row.args, row.driverPresent);
    // The actual output is passed in as well so that, with TOVRIN_UPDATE_GOLDEN=1, the golden file
    // can be rewritten from it.
    EXPECT_EQ(result.output, tooltest::expectedText(row.expected, result.output));
    EXPECT_EQ(result.status, row.status);
}

// Statuses here: -1 with no command word, 0 for help and for every command that reaches the driver
// even when it prints NVAPI errors, -2 for an unknown word, 1 when setGloProf lacks its name or it
// exceeds 2047 characters. A failure string is FUNCTION=STATUS or FUNCTION#N=STATUS,
// comma-separated; in GpuNameFailsStopsTheList, GPU_GetFullName#2=-8 lets GPU[0] print and ends
// the list at the second of three names. Without a driver each failing call prints an empty error,
// and addLarkspin then ends with -1.
const Transcript kTranscripts[] = {
    {"NoArgument", {}, "basic.json", {}, true, kHelp, -1},
    {"Help", {u"help"}, "basic.json", {}, true, kHelp, 0},
    {"HelpInCapitals", {u"HELP"}, "basic.json", {}, true, kHelp, 0},
    {"Ver",
     {u"ver"},
     "basic.json",
     {},
     true,
     "Tovrin: @DATE@\nNVAPI Version: NVAPI Simulated Driver R555.01",
     0},
    {"VerMixedCaseExtraArgumentsIgnored",
     {u"vEr", u"x", u"y"},
     "basic.json",
     {},
     true,
     "Tovrin: @DATE@\nNVAPI Version: NVAPI Simulated Driver R555.01",
     0},
    {"UnknownWord",
     {u"bogus"},
     "basic.json",
     {},
     true,
     "Argument not recognized: 'bogus'\nType 'help' for details.",
     -2},
    {"UnknownWordOutsideAscii",
     {u"gr\u00fc\u00df\u6771"},
     "basic.json",
     {},
     true,
     "Argument not recognized: 'gr\u00fc\u00df\u6771'\nType 'help' for details.",
     -2},
    {"PrefixIsNoMatch",
     {u"verx"},
     "basic.json",
     {},
     true,
     "Argument not recognized: 'verx'\nType 'help' for details.",
     -2},
    {"GpuNamesDefault",
     {u"getGPUNames"},
     "basic.json",
     {},
     true,
     "GPU[0]: NVIDIA Simulated GPU\n",
     0},
    {"GpuNamesTwo",
     {u"getgpunames"},
     "basic.json",
     {"", "", "NVIDIA A;NVIDIA B"},
     true,
     "GPU[0]: NVIDIA A\nGPU[1]: NVIDIA B\n",
     0},
    {"GpuNamesNone", {u"getGPUNames"}, "basic.json", {"", "", ""}, true, "", 0},
    {"GpuNameFailsStopsTheList",
     {u"getGPUNames"},
     "basic.json",
     {"GPU_GetFullName#2=-8", "", "A;B;C"},
     true,
     "GPU[0]: A\n\n NVAPI error: Invalid handle\n",
     0},
    {"GpuEnumerationFails",
     {u"getGPUNames"},
     "basic.json",
     {"EnumPhysicalGPUs=-6", "", nullptr},
     true,
     "\n NVAPI error: No NVIDIA display driver was found\n",
     0},
    {"GetGloProf",
     {u"getGloProf"},
     "basic.json",
     {},
     true,
     "Active global profile name: 'Base Profile'",
     0},
    {"GetGloProfNoGlobal",
     {u"getGloProf"},
     "empty.json",
     {},
     true,
     "\n NVAPI error: Profile not found\n\n NVAPI error: Invalid handle\n",
     0},
    {"SetGloProfWithoutName",
     {u"setGloProf"},
     "basic.json",
     {},
     true,
     "setGloProf missing profile name argument.",
     1},
    {"SetGloProfUnknownName",
     {u"SETGLOPROF", u"Nobody"},
     "basic.json",
     {},
     true,
     "\nSearching for profile: 'Nobody' ..."
     "\nGlobal profile does not exist: 'Nobody' ..."
     "\n NVAPI error: Profile not found\n",
     0},
    {"SetGloProfTooLong",
     {u"setGloProf", std::u16string(2048, u'x')},
     "basic.json",
     {},
     true,
     "setGloProf profile name argument too long (2047 characters at most).",
     1},
    {"SetGloProfSaveRefused",
     {u"setGloProf", u"Bare Profile"},
     "basic.json",
     {"DRS_SaveSettings=-137"},
     true,
     "\nSearching for profile: 'Bare Profile' ..."
     "\nGlobal profile set: 'Bare Profile' ..."
     "\nSaving driver settings..."
     "\n NVAPI error: Not permitted: the settings store is read-only\n",
     0},
    {"SetGloProfOnTheReadOnlySample",
     {u"setGloProf", u"Base Profile"},
     "",
     {},
     true,
     "\nSearching for profile: 'Base Profile' ..."
     "\nGlobal profile set: 'Base Profile' ..."
     "\nSaving driver settings..."
     "\n NVAPI error: Not permitted: the settings store is read-only\n",
     0},
    {"EnumProfilesEmptyDatabase", {u"enumProfiles"}, "empty.json", {}, true, "", 0},
    {"EnumProfiles", {u"enumProfiles"}, "basic.json", {}, true, "@golden:enumProfiles-basic", 0},
    {"EnumProfilesOneProfileInfoFails",
     {u"enumprofiles"},
     "no-base.json",
     {"DRS_GetProfileInfo#1=-8"},
     true,
     "\nProfile[0]:\n NVAPI error: Invalid handle\n"
     "\nProfile[1]:"
     "\n\tProfile Name: Workstation App - Other"
     "\n\tNumber of Applications associated with the Profile: 0"
     "\n\tNumber of Settings associated with the Profile: 0"
     "\n\tIs Predefined: 1\n",
     0},
    {"EnumProfilesEnumerationFails",
     {u"enumProfiles"},
     "no-base.json",
     {"DRS_EnumProfiles#2=-160"},
     true,
     "\nProfile[0]:"
     "\n\tProfile Name: Base Profile"
     "\n\tNumber of Applications associated with the Profile: 0"
     "\n\tNumber of Settings associated with the Profile: 0"
     "\n\tIs Predefined: 1\n"
     "\n NVAPI error: Setting not found\n",
     0},
    {"EnumSettingsFailsEndsOnlyThatProfile",
     {u"enumProfiles"},
     "basic.json",
     {"DRS_EnumSettings#1=-5,DRS_EnumProfiles#3=-7"},
     true,
     "\nProfile[0]:"
     "\n\tProfile Name: Base Profile"
     "\n\tNumber of Applications associated with the Profile: 0"
     "\n\tNumber of Settings associated with the Profile: 1"
     "\n\tIs Predefined: 1"
     "\n NVAPI error: Invalid argument\n"
     "\nProfile[1]:"
     "\n\tProfile Name: Workstation App - Dynamic Streaming"
     "\n\tNumber of Applications associated with the Profile: 0"
     "\n\tNumber of Settings associated with the Profile: 6"
     "\n\tIs Predefined: 1"
     "\n\tSetting Name: Power management mode"
     "\n\t\tSetting ID: 1057EB71"
     "\n\t\tPredefined? : 1"
     "\n\t\tSetting Value: 1"
     "\n\tSetting Name: Workstation streaming class"
     "\n\t\tSetting ID: 10D773D2"
     "\n\t\tPredefined? : 1"
     "\n\t\tSetting Value: 2"
     "\n\tSetting Name: OpenGL rendering GPU"
     "\n\t\tSetting ID: 2045D7C1"
     "\n\t\tPredefined? : 1"
     "\n\t\tSetting Binary (length=8) : 01 00 00 00 10 de 1b 80\n"
     "\n\tSetting Name: Application profile notes"
     "\n\t\tSetting ID: 738E8F"
     "\n\t\tPredefined? : 1"
     "\n\t\tSetting Value: Streaming \u2013 large models"
     "\n\tSetting Name: Display mode override"
     "\n\t\tSetting ID: 2C7F45"
     "\n\t\tPredefined? : 1\n",
     0},
    {"GetErrorMessageFailsLeavesEmptyText",
     {u"getGloProf"},
     "empty.json",
     {"GetErrorMessage=-3"},
     true,
     "\n NVAPI error: \n\n NVAPI error: \n",
     0},
    {"InitialiseFails",
     {u"ver"},
     "basic.json",
     {"Initialize=-6"},
     true,
     "\n NVAPI error: \nTovrin: @DATE@\nNVAPI Version: ",
     0},
    {"DriverLacksAFunction",
     {u"getGloProf"},
     "basic.json",
     {"", "DRS_GetCurrentGlobalProfile"},
     true,
     "\n NVAPI error: Not implemented in current driver installation\n"
     "\n NVAPI error: Invalid handle\n",
     0},
    {"LoadFailsRunGoesOn",
     {u"getGloProf"},
     "basic.json",
     {"DRS_LoadSettings=-1"},
     true,
     "\n NVAPI error: Generic error\n"
     "\n NVAPI error: Profile not found\n"
     "\n NVAPI error: Invalid handle\n",
     0},
    {"NoDriverNoArgument", {}, "basic.json", {}, false, kHelpWithoutDriver, -1},
    {"NoDriverVer",
     {u"ver"},
     "basic.json",
     {},
     false,
     "\n NVAPI error: \nTovrin: @DATE@\nNVAPI Version: ",
     0},
    {"NoDriverGpuNames",
     {u"getGPUNames"},
     "basic.json",
     {},
     false,
     "\n NVAPI error: \n\n NVAPI error: \n",
     0},
    {"NoDriverGetGloProf",
     {u"getGloProf"},
     "basic.json",
     {},
     false,
     "\n NVAPI error: \n\n NVAPI error: \n\n NVAPI error: \n",
     0},
    {"NoDriverSetGloProf",
     {u"setGloProf", u"Base Profile"},
     "basic.json",
     {},
     false,
     "\n NVAPI error: \n"
     "\nSearching for profile: 'Base Profile' ..."
     "\nGlobal profile does not exist: 'Base Profile' ..."
     "\n NVAPI error: \n",
     0},
    {"NoDriverAddLarkspin",
     {u"addLarkspin"},
     "basic.json",
     {},
     false,
     "\n NVAPI error: \n"
     "Searching for profile: 'Larkspin' ... Profile not found."
     "\nSearching for global profile: 'Workstation App - Dynamic Streaming'"
     "\n NVAPI error: \n"
     "\n NVAPI error: \n",
     -1},
    {"NoDriverEnumProfiles",
     {u"enumProfiles"},
     "basic.json",
     {},
     false,
     "\n NVAPI error: \n\n NVAPI error: \n",
     0},
};

// The row name becomes the test name, so names must be unique and valid as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Tovrin, Transcripts, ::testing::ValuesIn(kTranscripts),
                         [](const auto& info) { return std::string(info.param.name); });

// setGloProf with no name, or with a 4000-unit name past the 2047-character limit, is refused
// before any profile lookup or change, while start-up and tear-down still run.
TEST(TovrinRun, SetGloProfWithoutNameMakesNoDriverCallBeyondStartUpAndTearDown) {
    ToolHarness tool("basic.json");
    tool.run({u"setGloProf"});
    EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_FindProfileByName), 0u);
    EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_SetCurrentGlobalProfile), 0u);
    // Exactly one load and one destroy: the refusal does not skip loading the settings or ending
    // the session.
    EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_LoadSettings), 1u);
    EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_DestroySession), 1u);
    // The harness resets the counts on each run, so the zero checked next speaks for this run
    // alone.
    tool.run({u"setGloProf", std::u16string(4000, u'y')});
    EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_FindProfileByName), 0u);
}

// Every one of these command lines, including no argument, help, an unknown word and a failed
// profile search, must reach tear-down and destroy the session exactly once.
TEST(TovrinRun, EveryOrdinaryPathDestroysTheSessionOnce) {
    ToolHarness tool("basic.json");
    for (const auto& args : std::vector<std::vector<std::u16string>>{
             {}, {u"help"}, {u"bogus"}, {u"enumProfiles"}, {u"setGloProf", u"Nobody"}}) {
        tool.run(args);
        // One per run, not a running total, since the counts restart with each run.
        EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_DestroySession), 1u);
    }
}

// The name is given with different ASCII letter case from the stored one; setGloProf still finds
// it and saves, and a second run on the same scratch database reads the change back.
TEST(TovrinRun, SetGloProfChangePersistsToTheNextRun) {
    ToolHarness tool("basic.json");
    const auto set = tool.run({u"setGloProf", u"caf\u00e9 noir\u2122 deluxe"});
    // The messages echo the argument as typed, not the stored name.
    EXPECT_EQ(set.output, "\nSearching for profile: 'caf\u00e9 noir\u2122 deluxe' ..."
                          "\nGlobal profile set: 'caf\u00e9 noir\u2122 deluxe' ..."
                          "\nSaving driver settings...");
    EXPECT_EQ(set.status, 0);
    const auto get = tool.run({u"getGloProf"});
    // getGloProf shows the stored spelling, so the second run found the profile saved by the
    // first.
    EXPECT_EQ(get.output, "Active global profile name: 'Caf\u00e9 Noir\u2122 Deluxe'");
}

} // namespace
