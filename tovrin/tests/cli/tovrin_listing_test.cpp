// The listing's rules on single settings: binary cut, empty binary, string
// type 2, inherited settings, the 0xCDCD name, names outside ASCII.
#include "ToolHarness.h"

#include <gtest/gtest.h>

namespace {

using tooltest::ToolHarness;

// Runs enumProfiles once for the whole suite on the basic fixture and keeps the output in a static
// string, which each test searches for the exact text of one listing rule: binaries cut to 200
// bytes, an empty binary, a type 2 string with no value line, an inherited setting counted but not
// listed, a name starting with 0xCDCD shown as <NONE>, and names outside ASCII.
class Listing : public ::testing::Test {
protected:
    // The harness and its scratch folder go when this returns; only the output text is kept.
    static void SetUpTestSuite() {
        ToolHarness tool("basic.json");
        output_ = new std::string(tool.run({u"enumProfiles"}).output);
    }
    static void TearDownTestSuite() { delete output_; }
    static const std::string& output() { return *output_; }

    // The line that starts with text, up to its line break.
    static std::string lineStartingWith(const std::string& text) {
        // Searching for the line break before text makes the match begin a line; the result drops
        // that break and ends before the next one, or at the end of the output.
        const auto at = output().find("\n" + text);
        if (at == std::string::npos) {
            return {};
        }
        const auto end = output().find('\n', at + 1);
        return output().substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }

private:
    static std::string* output_;
};

std::string* Listing::output_ = nullptr;

TEST_F(Listing, BinaryOf300BytesShowsExactly200) {
    const auto line = lineStartingWith("\t\tSetting Binary (length=300) :");
    ASSERT_FALSE(line.empty());
    const std::string prefix = "\t\tSetting Binary (length=300) :";
    // Each byte prints as a space and two hex digits, so 200 bytes add exactly 600 characters
    // after the prefix.
    EXPECT_EQ(line.size(), prefix.size() + 200 * 3);
    EXPECT_EQ(line.substr(line.size() - 3), " c7") << "byte 199";
}

TEST_F(Listing, EmptyBinaryIsFollowedDirectlyByTheLineBreak) {
    EXPECT_NE(output().find("\n\t\tSetting Binary (length=0) :\n"), std::string::npos);
}

TEST_F(Listing, StringTypeTwoShowsNoValueLine) {
    const auto at = output().find("\n\tSetting Name: Display mode override");
    ASSERT_NE(at, std::string::npos);
    const std::string expected = "\n\tSetting Name: Display mode override"
                                 "\n\t\tSetting ID: 2C7F45"
                                 "\n\t\tPredefined? : 1\n"
                                 "\nProfile[2]:";
    // The line break after Predefined is followed directly by the next profile's header, with no
    // value line between them.
    EXPECT_EQ(output().substr(at, expected.size()), expected);
}

// The commands transcript lists five settings for this profile under the same count of 6.
TEST_F(Listing, InheritedSettingIsCountedButNotShown) {
    EXPECT_EQ(output().find("Ambient occlusion"), std::string::npos);
    EXPECT_NE(output().find("\n\tProfile Name: Workstation App - Dynamic Streaming"
                            "\n\tNumber of Applications associated with the Profile: 0"
                            "\n\tNumber of Settings associated with the Profile: 6"),
              std::string::npos);
}

TEST_F(Listing, NameStartingWithCDCDShowsNone) {
    EXPECT_NE(output().find("\n\tSetting Name: <NONE>\n\t\tSetting ID: D55F7D"
                            "\n\t\tPredefined? : 0\n\t\tSetting Value: ABCDEF"),
              std::string::npos);
}

TEST_F(Listing, NamesOutsideAsciiArriveWholeWithTheRestOfTheLine) {
    EXPECT_NE(output().find("\n\tExecutable: \u6771\u65b9\u5e7b\u60f3\u9332.exe"
                            "\n\t\tUser Friendly Name: \u6771\u65b9\u5e7b\u60f3\u9332"
                            "\n\t\tIs Predefined: 0"),
              std::string::npos);
    EXPECT_NE(output().find("\n\tProfile Name: Caf\u00e9 Noir\u2122 Deluxe\n"), std::string::npos);
    EXPECT_NE(output().find("\n\t\tSetting Value: \u00c5ngstr\u00f6m \u00bd\n"), std::string::npos);
}

} // namespace
