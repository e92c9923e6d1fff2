// addLarkspin: first and second runs, a missing or empty base profile, and
// the driver refusing steps along the way.
#include "ToolHarness.h"

#include <NvApiInterfaceIds.h>
#include <nvsim/Simulator.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using tooltest::Environment;
using tooltest::ToolHarness;

// Tests addLarkspin, which looks for a Larkspin profile, searches for the Workstation App -
// Dynamic Streaming base, copies it and its settings into a new Larkspin bound to javaw.exe, and
// saves. Each run goes through ToolHarness on a scratch database that fileText reads back.
// Simulator call counts and injected failures show which driver steps ran and how a refused step
// is reported while the run goes on.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search resumes one past each match, so overlapping matches count too: "aa" in "aaa" counts
// 2.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(AddLarkspin, FirstRunCreatesSecondRunRefreshesAndBothSave) {
    ToolHarness tool("basic.json");
    const auto first = tool.run({u"addLarkspin"});
    EXPECT_EQ(first.output, tooltest::expectedText("@golden:addLarkspin-first", first.output));
    EXPECT_EQ(first.status, 0);
    // Counts restart with each run, so 1 here and after the second run means each run saved once.
    EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_SaveSettings), 1u);

    const auto second = tool.run({u"ADDLARKSPIN"});
    EXPECT_EQ(second.output, tooltest::expectedText("@golden:addLarkspin-second", second.output));
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_SaveSettings), 1u);

    // The saved database holds one Larkspin with javaw.exe bound once.
    const auto saved = fileText(tool.databasePath());
    // A second run that added another profile or binding would make these counts 2.
    EXPECT_EQ(occurrences(saved, "\"name\": \"Larkspin\""), 1u);
    EXPECT_EQ(occurrences(saved, "\"appName\": \"javaw.exe\""), 1u);
}

// With no base profile the run stops with -1 straight after the lookup error, before tear-down, so
// the session is never destroyed, nothing is saved and the database file stays byte for byte the
// same.
TEST(AddLarkspin, MissingBaseProfileEndsTheProgramWithoutDestroyingTheSession) {
    ToolHarness tool("no-base.json");
    const auto before = fileText(tool.databasePath());
    const auto result = tool.run({u"addLarkspin"});
    EXPECT_EQ(result.output, "Searching for profile: 'Larkspin' ... Profile not found."
                             "\nSearching for global profile: 'Workstation App - Dynamic Streaming'"
                             "\n NVAPI error: Profile not found\n");
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_DestroySession), 0u);
    EXPECT_EQ(nvsim::callCount(nvapi_id::DRS_SaveSettings), 0u);
    EXPECT_EQ(fileText(tool.databasePath()), before);
}

// The base in base-without-settings.json has no settings, so the new profile shows one application
// and no settings.
const char* kNewEmptyLarkspin = "\nThe following new profile has been created:\n"
                                "\n\tProfile Name: Larkspin"
                                "\n\tNumber of Applications associated with the Profile: 1"
                                "\n\tNumber of Settings associated with the Profile: 0"
                                "\n\tIs Predefined: 0"
                                "\n\tExecutable: javaw.exe"
                                "\n\t\tUser Friendly Name: Larkspin"
                                "\n\t\tIs Predefined: 0\n";

const char* kSearchAndBase = "Searching for profile: 'Larkspin' ... Profile not found."
                             "\nSearching for global profile: 'Workstation App - Dynamic Streaming'"
                             "\nFound global profile:"
                             "\n\tProfile Name: Workstation App - Dynamic Streaming"
                             "\n\tNumber of Applications associated with the Profile: 0"
                             "\n\tNumber of Settings associated with the Profile: 0"
                             "\n\tIs Predefined: 1\n";

struct LarkspinCase {
    const char* name;
    std::string fixture;
    Environment environment;
    std::string expected;
};

// Test names, not byte dumps, in the listing.
void PrintTo(const LarkspinCase& row, std::ostream* os) {
    *os << row.name;
}

class AddLarkspinCases : public ::testing::TestWithParam<LarkspinCase> {};

// Each row runs addLarkspin on its own harness; every row, even one that prints NVAPI errors, must
// end with status 0.
TEST_P(AddLarkspinCases, Transcript) {
    const auto& row = GetParam();
    ToolHarness tool(row.fixture, row.environment);
    const auto result = tool.run({u"addLarkspin"});
    EXPECT_EQ(result.output, row.expected);
    EXPECT_EQ(result.status, 0);
}

// With CreateProfile refused (-137) there is no new profile, so associating javaw.exe and listing
// the profile each print Invalid handle, yet the run still saves. A -164 from CreateProfile leads
// to a further lookup; failing the third FindProfileByName call with -163 gives "Profiles exists
// but can't find it". A failed global-profile query only prints its error, and the base is still
// found.
const LarkspinCase kLarkspinCases[] = {
    {"BaseWithoutSettings",
     "base-without-settings.json",
     {},
     std::string(kSearchAndBase) + "\nCopying profile...\nCopying settings..." + kNewEmptyLarkspin +
         "\nSaving driver settings..."},
    {"CreationRefused",
     "base-without-settings.json",
     {"DRS_CreateProfile=-137"},
     std::string(kSearchAndBase) + "\nCopying profile..." +
         "\n NVAPI error: Not permitted: the settings store is read-only\n" +
         "\nCouldn't associate app 'javaw.exe' with profile.\n NVAPI error: Invalid handle\n" +
         "\nThe following new profile has been created:\n\n NVAPI error: Invalid handle\n" +
         "\nSaving driver settings..."},
    {"NameInUseButNotFound",
     "base-without-settings.json",
     {"DRS_CreateProfile=-164,DRS_FindProfileByName#3=-163"},
     std::string(kSearchAndBase) + "\nCopying profile..." +
         "\nProfiles exists but can't find it...\n NVAPI error: Profile not found\n" +
         "\nCouldn't associate app 'javaw.exe' with profile.\n NVAPI error: Invalid handle\n" +
         "\nThe following new profile has been created:\n\n NVAPI error: Invalid handle\n" +
         "\nSaving driver settings..."},
    {"SaveFails",
     "base-without-settings.json",
     {"DRS_SaveSettings=-1"},
     std::string(kSearchAndBase) + "\nCopying profile...\nCopying settings..." + kNewEmptyLarkspin +
         "\nSaving driver settings...\n NVAPI error: Generic error\n"},
    {"GlobalProfileQueryFailsGoesOn",
     "base-without-settings.json",
     {"DRS_GetCurrentGlobalProfile=-3"},
     "Searching for profile: 'Larkspin' ... Profile not found."
     "\nSearching for global profile: 'Workstation App - Dynamic Streaming'"
     "\n NVAPI error: Not implemented in current driver installation\n"
     "\nFound global profile:"
     "\n\tProfile Name: Workstation App - Dynamic Streaming"
     "\n\tNumber of Applications associated with the Profile: 0"
     "\n\tNumber of Settings associated with the Profile: 0"
     "\n\tIs Predefined: 1\n"
     "\nCopying profile...\nCopying settings..." +
         std::string(kNewEmptyLarkspin) + "\nSaving driver settings..."},
};

INSTANTIATE_TEST_SUITE_P(Tovrin, AddLarkspinCases, ::testing::ValuesIn(kLarkspinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// basic.json's base holds a setting the driver refuses on a user profile; its ID prints in
// upper-case hex, 10D773D2.
TEST(AddLarkspin, RefusedSettingShowsItsIdInHexAndTheCopyGoesOn) {
    ToolHarness tool("basic.json");
    const auto result = tool.run({u"addLarkspin"});
    const std::string refusal = "\nUnknown Setting ID? 10D773D2"
                                "\n NVAPI error: Setting cannot be set on a user profile\n";
    ASSERT_NE(result.output.find(refusal), std::string::npos);
    // Settings after the refused one were still copied.
    const auto created = result.output.find("\nThe following new profile has been created:\n");
    ASSERT_NE(created, std::string::npos);
    // Application profile notes comes after the refused setting in the base, so its presence in
    // the new profile shows the copy went on.
    EXPECT_NE(result.output.find("Setting Name: Application profile notes", created),
              std::string::npos);
    // The refusal is printed before the new profile's listing, during the copy of settings.
    EXPECT_LT(result.output.find(refusal), created);
}

} // namespace
