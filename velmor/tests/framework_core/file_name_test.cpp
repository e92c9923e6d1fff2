/*
 * Checks Base_FileName's conversions between system path bytes and UTF-16 text. FromPath reads a
 * path into text, ToPath and ToOcctPath turn the text back into the same bytes, and ToDisplayText
 * gives a printable form. The table pairs each byte name with the text and display form expected.
 * The last test opens a real file whose name is not valid UTF-8.
 */
#include <velmor/Base_FileName.hxx>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace velmor;

namespace {
// One name: the system bytes, the UTF-16 text expected from them, and the display text expected.
struct NameRow {
    const char* name;
    std::string bytes;
    std::u16string text;
    std::string display;
};

// Bytes that are not valid UTF-8 must still come back unchanged. In the display text, invalid
// bytes and control characters, C1 included, show as escapes, while printable characters stay as
// they are.
const NameRow theRows[] = {
    {"ascii", "part.step", u"part.step", "part.step"},
    {"utf8", "caf\xC3\xA9.step", u"caf\u00E9.step", "caf\xC3\xA9.step"},
    {"latin1 byte", "caf\xE9.step", u"caf\xDCE9.step", "caf\\xE9.step"},
    {"lone continuation", "a\x80", u"a\xDC80", "a\\x80"},
    {"truncated sequence", "a\xE2\x82", u"a\xDCE2\xDC82", "a\\xE2\\x82"},
    {"encoded surrogate", "\xED\xB2\x80", u"\xDCED\xDCB2\xDC80", "\\xED\\xB2\\x80"},
    {"overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF", "\\xC0\\xAF"},
    {"four-byte", "\xF0\x9F\x98\x80", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"invalid lead", "\xFF", u"\xDCFF", "\\xFF"},
    {"line break", "a\nb.step", u"a\nb.step", "a\\x0Ab.step"},
    {"terminal escape", "\x1B[31mred.step", u"\x1B[31mred.step", "\\x1B[31mred.step"},
    {"carriage return and tab", "a\r\tb", u"a\r\tb", "a\\x0D\\x09b"},
    {"delete", "a\x7F", u"a\x7F", "a\\x7F"},
    {"C1 control", "a\xC2\x9Bz", u"a\u009Bz", "a\\xC2\\x9Bz"},
    {"latin after C1", "\xC2\xA0x", u"\u00A0x", "\xC2\xA0x"},
};
} // namespace

TEST(CoreFileName, KeepsEveryByteOfASystemName) {
    for (const NameRow& row : theRows) {
        const Base_UTF16String text = Base_FileName::FromPath(std::filesystem::path(row.bytes));
        EXPECT_EQ(text.ToU16String(), row.text) << row.name;
        EXPECT_EQ(Base_FileName::ToPath(text).native(), row.bytes) << row.name;
        EXPECT_EQ(Base_FileName::ToOcctPath(text), row.bytes) << row.name;
        EXPECT_EQ(Base_FileName::ToDisplayText(text), row.display) << row.name;
    }
}

// Unpaired surrogates that stand for no byte each become a replacement character in the path.
TEST(CoreFileName, UnpairedSurrogatesThatAreNoBytesBecomeReplacements) {
    const Base_UTF16String text(u"a\xD800z\xDC10");
    EXPECT_EQ(Base_FileName::ToPath(text).native(), "a\xEF\xBF\xBDz\xEF\xBF\xBD");
}

TEST(CoreFileName, OpensTheFileNamedByTheBytes) {
    char folder[] = "/tmp/velmor-file-name-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string bytes = std::string(folder) + "/caf\xE9.step";
    std::ofstream(bytes) << "x";
    const Base_UTF16String text = Base_FileName::FromPath(std::filesystem::path(bytes));
    // ToPath restores the original byte, so the file just written is found.
    EXPECT_TRUE(std::filesystem::exists(Base_FileName::ToPath(text)));
    // Plain UTF-8 conversion loses the byte and names another file.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(text.ToUTF8())));
    std::filesystem::remove_all(folder);
}
