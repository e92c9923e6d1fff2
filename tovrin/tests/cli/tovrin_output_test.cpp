// The output operations: narrow and wide text in program order, and the
// typed pieces the listing builds its lines from.
#include "OutputSink.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Drives ToolOutput into a StringSink that collects its text. printText takes printf-style narrow
// text, printWideText a UTF-16 format with an argument list, and line() a builder whose decimal,
// hex, hexBytes, text and wide pieces append to the same sink.
TEST(ToolOutput, NarrowAndWideKeepProgramOrder) {
    tovrin::StringSink sink;
    tovrin::ToolOutput out(sink);
    out.printText("a%d", 1);
    // Only %s, %d and %% are converted: %x comes out as written, and the surrogate pair for
    // U+1F600 arrives as one UTF-8 character.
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

// The listing's typed pieces must print what the C runtime prints for the
// same conversions; a wrong digit here would go unnoticed in a long listing.
TEST(ToolOutputLine, PiecesMatchTheRuntime) {
    const uint32_t values[] = {0u,          1u,         9u,          10u,         0xFu,
                               0x10u,       0xABCu,     0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu,
                               0xFFFFFFFFu, 123456789u, 0x1000u,     0xF0F0F0F0u};
    for (uint32_t value : values) {
        tovrin::StringSink sink;
        tovrin::ToolOutput out(sink);
        // The same 32-bit value goes through signed decimal and unsigned hex, e.g. 0xFFFFFFFF must
        // print -1|FFFFFFFF, in upper-case hex with no leading zeros.
        out.line().decimal(static_cast<int32_t>(value)).text("|").hex(value);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%d|%X", static_cast<int>(value), value);
        EXPECT_EQ(sink.text(), expected) << value;
    }

    uint8_t bytes[300];
    for (size_t i = 0; i < sizeof bytes; ++i) {
        // Wrapping modulo 256 spreads the values: index 1 gives 48 (0x30), index 7 gives 270 - 256
        // = 14, printed 0e with its leading zero.
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    // The counts include 0, which prints only the line break, and 300, past the listing's 200-byte
    // cut, since hexBytes prints every byte asked for.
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
        // The name goes into a zero-filled field of room units: a shorter name ends at the first
        // zero, while "unterminated" in 5 units has no zero, so wide must stop at the field size
        // and print "unter".
        std::u16string field(row.room, u'\0');
        std::copy_n(row.name.begin(), std::min(row.name.size(), row.room), field.begin());
        tovrin::StringSink sink;
        tovrin::ToolOutput out(sink);
        out.line().text("[").wide(field.data(), field.size()).text("]");
        EXPECT_EQ(sink.text(), "[" + row.printed + "]");
    }
}

} // namespace
