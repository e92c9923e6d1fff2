// Output operations, text conversion, command words and the build date.
#include "BuildDate.h"
#include "FrontEnd.h"
#include "OutputSink.h"
#include "SimpleFormat.h"
#include "TextEncoding.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace {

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
    EXPECT_EQ(tovrin::normaliseBuildDate("Aug  7 2018"), "Aug 7 2018");
    const auto date = tovrin::buildDateText();
    EXPECT_GE(date.size(), 10u);
    EXPECT_EQ(date.find("  "), std::string::npos);
}

TEST(ToolOutput, NarrowAndWideKeepProgramOrder) {
    tovrin::StringSink sink;
    tovrin::ToolOutput out(sink);
    out.printText("a%d", 1);
    out.printWideText(u"[%s|%d|%%|%x]", {u"\u00e9\U0001F600", 42});
    out.printText("%s", "z");
    EXPECT_EQ(sink.text(), "a1[\u00e9\U0001F600|42|%|%x]z");
}

TEST(ToolOutput, LongNarrowTextIsNotCut) {
    tovrin::StringSink sink;
    tovrin::ToolOutput out(sink);
    const std::string longText(5000, 'q');
    out.printText("<%s>", longText.c_str());
    EXPECT_EQ(sink.text(), "<" + longText + ">");
}

// The fast path must print exactly what the C runtime prints.
std::string viaRuntime(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string viaSimple(const char* format, ...) {
    std::string out;
    va_list args;
    va_start(args, format);
    tovrin::appendSimpleFormat(out, format, args);
    va_end(args);
    return out;
}

TEST(SimpleFormat, MatchesTheRuntimeForIntegers) {
    const char* formats[] = {"%d", "%i", "%5d", "%-5d|", "%05d", "%X", "%x", "%02x", "%u", "%8X"};
    const int values[] = {0, 7, -7, 42, 255, 4096, INT_MAX, INT_MIN, -1};
    for (const char* format : formats) {
        for (int value : values) {
            EXPECT_EQ(viaSimple(format, value), viaRuntime(format, value))
                << format << " with " << value;
        }
    }
}

TEST(SimpleFormat, MatchesTheRuntimeForTextAndMixes) {
    EXPECT_EQ(viaSimple("[%s]", "caf\xC3\xA9"), viaRuntime("[%s]", "caf\xC3\xA9"));
    EXPECT_EQ(viaSimple("[%6s|%-6s]", "ab", "cd"), viaRuntime("[%6s|%-6s]", "ab", "cd"));
    EXPECT_EQ(viaSimple("%c%c", 'o', 'k'), viaRuntime("%c%c", 'o', 'k'));
    EXPECT_EQ(viaSimple("100%% %s: %d/%X", "done", 3, 0xBEEFu),
              viaRuntime("100%% %s: %d/%X", "done", 3, 0xBEEFu));
    EXPECT_EQ(viaSimple("GPU[%i]: %s\n", 3, "NVIDIA A"), "GPU[3]: NVIDIA A\n");
}

TEST(SimpleFormat, OtherConversionsAreLeftToTheRuntime) {
    const struct {
        const char* format;
        bool simple;
    } cases[] = {{"plain", true}, {"%d %s %X %02x %%", true},
                 {"%ld", false},  {"%.3f", false},
                 {"%*d", false},  {"%p", false},
                 {"%+d", false},  {"trailing %", false},
                 {"%lu", false}};
    for (const auto& row : cases) {
        EXPECT_EQ(tovrin::isSimpleFormat(row.format), row.simple) << row.format;
    }
    tovrin::StringSink sink;
    tovrin::ToolOutput out(sink);
    out.printText("%.2f|%ld|%d", 1.5, 12L, 3);
    EXPECT_EQ(sink.text(), "1.50|12|3");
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
    EXPECT_EQ(tovrin::fromUtf8("a\xFF"
                               "b"),
              u"a\uFFFDb");
    EXPECT_EQ(tovrin::fromUtf8("\xF0\x9F\x98\x80"), u"\U0001F600");
}

} // namespace

// The listing's typed pieces must print what the C runtime prints for the
// same conversions; a wrong digit here would go unnoticed in a long listing.
TEST(ToolOutputLine, PiecesMatchTheRuntime) {
    const uint32_t values[] = {0u,          1u,         9u,          10u,         0xFu,
                               0x10u,       0xABCu,     0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu,
                               0xFFFFFFFFu, 123456789u, 0x1000u,     0xF0F0F0F0u};
    for (uint32_t value : values) {
        tovrin::StringSink sink;
        tovrin::ToolOutput out(sink);
        out.line().decimal(static_cast<int32_t>(value)).text("|").hex(value);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%d|%X", static_cast<int>(value), value);
        EXPECT_EQ(sink.text(), expected) << value;
    }

    uint8_t bytes[300];
    for (size_t i = 0; i < sizeof bytes; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    for (size_t count : {0u, 1u, 3u, 4u, 5u, 199u, 200u, 300u}) {
        tovrin::StringSink sink;
        tovrin::ToolOutput out(sink);
        out.line().hexBytes(bytes, count).text("\n");
        std::string expected;
        for (size_t i = 0; i < count; ++i) {
            char piece[8];
            std::snprintf(piece, sizeof piece, " %02x", bytes[i]);
            expected += piece;
        }
        EXPECT_EQ(sink.text(), expected + "\n") << count;
    }
}

TEST(ToolOutputLine, WideNamesStopAtTheTerminatorOrTheRoom) {
    const struct {
        std::u16string name;
        size_t room;
        std::string printed;
    } cases[] = {
        {u"Caf\u00e9 Noir\u2122 Deluxe", 64, "Caf\u00e9 Noir\u2122 Deluxe"},
        {u"\u6771\u65b9\u5e7b\u60f3\u9332", 64, "\u6771\u65b9\u5e7b\u60f3\u9332"},
        {u"A name longer than sixteen units, all ASCII", 64,
         "A name longer than sixteen units, all ASCII"},
        {u"emoji \U0001F600 after ascii", 64, "emoji \U0001F600 after ascii"},
        {u"unterminated", 5, "unter"},
    };
    for (const auto& row : cases) {
        std::u16string field(row.room, u'\0');
        std::copy_n(row.name.begin(), std::min(row.name.size(), row.room), field.begin());
        tovrin::StringSink sink;
        tovrin::ToolOutput out(sink);
        out.line().text("[").wide(field.data(), field.size()).text("]");
        EXPECT_EQ(sink.text(), "[" + row.printed + "]");
    }
}
