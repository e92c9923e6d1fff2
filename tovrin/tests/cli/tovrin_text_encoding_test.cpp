// UTF-16 to UTF-8 and back: broken units become replacement characters.
#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A lone high surrogate before 'b' and a lone low surrogate at the end each become one U+FFFD with
// the rest kept, and a valid pair becomes one four-byte sequence.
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
    // A lead byte cut off at the end and the invalid byte 0xFF each become a single U+FFFD.
    EXPECT_EQ(tovrin::fromUtf8("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(tovrin::fromUtf8("a\xFF"
                               "b"),
              u"a\uFFFDb");
    EXPECT_EQ(tovrin::fromUtf8("\xF0\x9F\x98\x80"), u"\U0001F600");
}

} // namespace
