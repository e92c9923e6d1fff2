// The command word of a run is compared without regard to ASCII letter case.
#include "FrontEnd.h"
#include "TextEncoding.h"

#include <gtest/gtest.h>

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
        // The streamed note names the failing row, its argument turned into UTF-8.
        EXPECT_EQ(tovrin::commandWordMatches(row.argument, row.word), row.matches)
            << tovrin::toUtf8(row.argument) << " vs " << row.word;
    }
}

} // namespace
