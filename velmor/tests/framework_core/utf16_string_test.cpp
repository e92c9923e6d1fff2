/*
 * Tests Base_UTF16String: decoding UTF-8 with each malformed sequence replaced as the rows show,
 * round trips through UTF-8 and OCCT's TCollection_ExtendedString, ordering and appending, and
 * null pointers read as empty strings.
 */
#include <velmor/Base_UTF16String.hxx>

#include <TCollection_ExtendedString.hxx>
#include <gtest/gtest.h>

#include <string>

using namespace velmor;

TEST(CoreUTF16String, DecodesUTF8) {
    struct Row {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Row rows[] = {
        {"empty", "", u""},
        {"ascii", "model.png", u"model.png"},
        {"two-byte", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
        {"four-byte", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated", "a\xE2\x82", u"a\uFFFD"},
        {"bad byte ends sequence",
         "\xE2"
         "A",
         u"\uFFFDA"},
        {"overlong", "\xC0\xAF", u"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"invalid lead", "\xFF", u"\uFFFD"},
    };
    for (const Row& row : rows) {
        // Each failure prints the row name, since a loop of checks otherwise gives no hint which
        // case failed.
        EXPECT_EQ(Base_UTF16String(row.utf8).ToU16String(), row.utf16) << row.name;
    }
}

TEST(CoreUTF16String, RoundTripsThroughUTF8AndOCCT) {
    const Base_UTF16String text(u"Pi\u00E8ce \U0001F600 \u20AC");
    EXPECT_EQ(Base_UTF16String(text.ToUTF8()), text);
    const TCollection_ExtendedString occt = text.ToExtendedString();
    // The lengths match because both count UTF-16 units; the character above U+FFFF counts as two
    // in each.
    EXPECT_EQ(occt.Length(), int(text.Length()));
    EXPECT_EQ(Base_UTF16String(occt), text);
    EXPECT_EQ(Base_UTF16String(u"\xD800").ToUTF8(), "\xEF\xBF\xBD"); // lone surrogate
}

TEST(CoreUTF16String, ComparesAndAppends) {
    Base_UTF16String a("abc");
    EXPECT_EQ(a, Base_UTF16String(u"abc"));
    EXPECT_NE(a, Base_UTF16String("abd"));
    // Ordering follows the content, so a string is below one that differs only by a larger last
    // character.
    EXPECT_TRUE(a < Base_UTF16String("abd"));
    a += Base_UTF16String("!");
    EXPECT_EQ(a.ToUTF8(), "abc!");
    // Null pointers of either character type give an empty string instead of being read.
    EXPECT_TRUE(Base_UTF16String(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(Base_UTF16String(static_cast<const char16_t*>(nullptr)).IsEmpty());
}
