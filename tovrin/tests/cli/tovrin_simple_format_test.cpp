// The fast path of narrow formats and what it leaves to the C runtime.
#include "OutputSink.h"
#include "SimpleFormat.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// The fast path must print exactly what the C runtime prints.
std::string viaRuntime(const char* format, ...) {
    // Every format here prints well under 256 bytes, so vsnprintf never truncates and the returned
    // string is the runtime's full output.
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Takes its arguments the same variadic way as viaRuntime, so both sides see identically promoted
// values.
std::string viaSimple(const char* format, ...) {
    std::string out;
    va_list args;
    va_start(args, format);
    tovrin::appendSimpleFormat(out, format, args);
    va_end(args);
    return out;
}

// Crosses each integer format with edge values; INT_MIN and -1 under %X, %x and %u check that
// negatives print as the runtime prints them, and the widths check padding on both sides.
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
    // Multibyte UTF-8 text must pass through byte for byte.
    EXPECT_EQ(viaSimple("[%s]", "caf\xC3\xA9"), viaRuntime("[%s]", "caf\xC3\xA9"));
    EXPECT_EQ(viaSimple("[%6s|%-6s]", "ab", "cd"), viaRuntime("[%6s|%-6s]", "ab", "cd"));
    EXPECT_EQ(viaSimple("%c%c", 'o', 'k'), viaRuntime("%c%c", 'o', 'k'));
    EXPECT_EQ(viaSimple("100%% %s: %d/%X", "done", 3, 0xBEEFu),
              viaRuntime("100%% %s: %d/%X", "done", 3, 0xBEEFu));
    // Compared with a literal rather than the runtime, so %i and an embedded newline are pinned to
    // a known string.
    EXPECT_EQ(viaSimple("GPU[%i]: %s\n", 3, "NVIDIA A"), "GPU[3]: NVIDIA A\n");
}

// The table pins what the fast path claims: plain text and %d %s %X %02x %% are simple, while
// length modifiers, precision, a star width, %p, the plus flag and a lone trailing percent are
// not.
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
    // printText with a format the fast path rejects must still give the runtime's text, so the
    // float, long and int mix comes out as 1.50|12|3.
    tovrin::StringSink sink;
    tovrin::ToolOutput out(sink);
    out.printText("%.2f|%ld|%d", 1.5, 12L, 3);
    EXPECT_EQ(sink.text(), "1.50|12|3");
}

} // namespace
