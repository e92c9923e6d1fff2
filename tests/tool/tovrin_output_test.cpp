// Output operations, text conversion, command words and the build date.
#include "BuildDate.h"
#include "FrontEnd.h"
#include "OutputSink.h"
#include "TextEncoding.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

namespace {

// Only ASCII letters fold, so U+0130 does not match 'e' and U+00C9 does not match 'e'. The whole
// argument must match, so a prefix, a longer word or an empty argument is refused.
TEST(CommandWords, ComparedIgnoringAsciiCaseOnly) {
    const struct {
        std::u16string argument;
        const char* word;
        bool matches;
    } cases[] = {
        {u"enumprofiles", "enumProfiles", true},
        {u"ENUMPROFILES", "enumProfiles", true},
        {u"getGPUnames", "getGPUNames", true},
        {u"ver", "ver", true},
        {u"ve", "ver", false},
        {u"vers", "ver", false},
        {u"", "ver", false},
        {u"v\u0130r", "ver", false},
        {u"h\u00c9lp", "help", false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(tovrin::commandWordMatches(row.argument, row.word), row.matches)
            << tovrin::toUtf8(row.argument) << " vs " << row.word;
    }
}

TEST(BuildDate, CompilerPaddingIsDropped) {
    EXPECT_EQ(tovrin::normaliseBuildDate("Aug 27 2018"), "Aug 27 2018");
    // The second form has the space padding of a one-digit day, which is dropped to a single
    // space.
    EXPECT_EQ(tovrin::normaliseBuildDate("Aug  7 2018"), "Aug 7 2018");
    const auto date = tovrin::buildDateText();
    // The real build date must be at least "Mmm D YYYY" long and contain no double space.
    EXPECT_GE(date.size(), 10u);
    EXPECT_EQ(date.find("  "), std::string::npos);
}

TEST(ToolOutput, NarrowAndWideKeepProgramOrder) {
    tovrin::StringSink sink;
    tovrin::ToolOutput out(sink);
    out.printText("a%d", 1);
    // %s and %d take the two arguments, %% prints one '%', and %x, with no argument left, comes
    // out literally. The wide text arrives as UTF-8 between the two narrow writes.
    out.printWideText(u"[%s|%d|%%|%x]", {u"\u00e9\U0001F600", 42});
    out.printText("%s", "z");
    EXPECT_EQ(sink.text(), "a1[\u00e9\U0001F600|42|%|%x]z");
}

TEST(ToolOutput, LongNarrowTextIsNotCut) {
    tovrin::StringSink sink;
    tovrin::ToolOutput out(sink);
    const std::string longText(5000, 'q');
    // All 5000 bytes and both brackets must come through whole.
    out.printText("<%s>", longText.c_str());
    EXPECT_EQ(sink.text(), "<" + longText + ">");
}

TEST(TextEncoding, BrokenUnitsBecomeReplacementCharactersNotCuts) {
    const struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"plain", "plain"},
        {u"\u6771\u65b9", "\u6771\u65b9"},
        {std::u16string(u"a") + char16_t(0xD800) + u"b", "a\uFFFDb"},
        {std::u16string(u"a") + char16_t(0xDC00), "a\uFFFD"},
        {u"\U0001F600", "\U0001F600"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(tovrin::toUtf8(row.in), row.out);
    }
    EXPECT_EQ(tovrin::fromUtf8("gr\xC3\xBC\xC3\x9F"), u"gr\u00fc\u00df");
    EXPECT_EQ(tovrin::fromUtf8("a\xC3"), u"a\uFFFD");
    // The literal is split so that 'b' is not read as part of the \xFF hex escape. The invalid
    // byte becomes U+FFFD and decoding resumes at 'b', while the truncated "\xC3" above gives a
    // single U+FFFD.
    EXPECT_EQ(tovrin::fromUtf8("a\xFF"
                               "b"),
              u"a\uFFFDb");
    EXPECT_EQ(tovrin::fromUtf8("\xF0\x9F\x98\x80"), u"\U0001F600");
}

} // namespace
