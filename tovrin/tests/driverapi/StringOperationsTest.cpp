/*
 * Checks the loader's string helpers: path joining, prefix duplication, separator and
 * absolute-path tests, and bounded copy and append routines that report kCopyOk,
 * kCopyInsufficientBuffer or kCopyInvalidParameter. Each copy row starts from fifteen '#'
 * characters and a terminator. An untouched buffer therefore reads back as fifteen '#', and any
 * write shows up as a different string.
 */
#include "LoaderTestSupport.h"
#include "loader/BoundedCopy.h"
#include "loader/WideString.h"

#include <vector>

using namespace driverapi;
using namespace loadertest;

namespace {

class StringOperationsTest : public LoaderTest {};

struct JoinCase {
    const char16_t* directory;
    const char16_t* name;
    const char16_t* joined; // null: no result
};

// A backslash is inserted only when the directory does not end with one and the name does not
// start with one. When both have one, both stay, giving a double backslash. Null acts as empty on
// either side, but two nulls give null.
TEST_F(StringOperationsTest, JoinPathPutsOneBackslashBetweenOnlyWhereNeeded) {
    const JoinCase cases[] = {
        {u"C:\\a\\", u"b", u"C:\\a\\b"},
        {u"C:\\a", u"b", u"C:\\a\\b"},
        {u"C:\\a", u"\\b", u"C:\\a\\b"},
        {u"C:\\a\\", u"\\b", u"C:\\a\\\\b"},
        {u"", u"b", u"b"},
        {u"C:\\a", u"", u"C:\\a"},
        {u"C:\\a/", u"b", u"C:\\a/\\b"}, // "/" is not a separator here
        {u"C:\\a", u"/b", u"C:\\a\\/b"},
        {nullptr, u"b", u"b"},
        {u"C:\\a", nullptr, u"C:\\a"},
        {nullptr, nullptr, nullptr},
    };
    for (const auto& row : cases) {
        LocalString joined = JoinPath(row.directory, row.name);
        EXPECT_EQ(text(joined), text(row.joined))
            << narrow(text(row.directory)) << " + " << narrow(text(row.name));
    }
}

// With LocalAlloc failing, JoinPath returns null and leaves the injected code as the last error.
TEST_F(StringOperationsTest, JoinPathFailsCleanlyWhenAllocationFails) {
    platform().failCall("LocalAlloc", 8);
    EXPECT_EQ(JoinPath(u"C:\\a", u"b").get(), nullptr);
    EXPECT_EQ(platform().getLastError(), 8u);
}

// count is the most characters kept. A negative count and 2147483647 give null, while 2147483646,
// or any count past the string's end, copies the whole string.
TEST_F(StringOperationsTest, DuplicateStringPrefixKeepsAtMostCountCharacters) {
    struct Row {
        const char16_t* source;
        int64_t count;
        const char16_t* copy;
    } rows[] = {
        {u"abcdef", 3, u"abc"},        {u"abc", 10, u"abc"},  {u"abc", 0, u""},
        {u"abc", -1, nullptr},         {nullptr, 2, nullptr}, {u"abc", 2147483646, u"abc"},
        {u"abc", 2147483647, nullptr}, {u"", 5, u""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(text(DuplicateStringPrefix(row.source, row.count)), text(row.copy))
            << narrow(text(row.source)) << " / " << row.count;
    EXPECT_EQ(text(DuplicateString(u"xyz")), u"xyz");
    EXPECT_EQ(DuplicateString(nullptr).get(), nullptr);
}

TEST_F(StringOperationsTest, SeparatorAndAbsolutePathTests) {
    struct Row {
        const char16_t* path;
        bool separator;
        bool absolute;
    } rows[] = {
        {u"nvapi64.dll", false, false},
        {u"..\\nvapi64.dll", true, false},
        {u"x/nvapi64.dll", true, false},
        {u"\\SystemRoot\\x", true, true},
        {u"/x", true, true},
        {u"C:\\x", true, true},
        {u"c:/x", true, true},
        {u"C:x", false, false},
        {u"1:\\x", true, false},
        {u"", false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(HasPathSeparator(row.path), row.separator) << narrow(row.path);
        EXPECT_EQ(IsAbsolutePath(row.path), row.absolute) << narrow(row.path);
    }
}

struct CopyCase {
    const char* name;
    std::size_t capacity; // characters, or bytes for the byte routines
    const char16_t* source;
    CopyResult result;
    std::u16string destination; // what the buffer holds afterwards
};

// Runs one routine on a fresh buffer, passes its code back through result, and returns the buffer
// up to its first terminator.
std::u16string run(CopyResult (*copy)(char16_t*, std::size_t, const char16_t*), const CopyCase& row,
                   CopyResult& result) {
    std::vector<char16_t> buffer(16, u'#');
    buffer[15] = u'\0';
    result = copy(buffer.data(), row.capacity, row.source);
    return std::u16string(buffer.data());
}

// Capacity counts characters including the terminator, so capacity 3 keeps ab and a terminator. A
// capacity of 0 or above kMaxCopyChars is refused without touching the buffer.
TEST_F(StringOperationsTest, BoundedCopyCharsResultCodes) {
    const CopyCase cases[] = {
        {"fits", 8, u"abc", kCopyOk, u"abc"},
        {"exactly fits", 4, u"abc", kCopyOk, u"abc"},
        {"truncated", 3, u"abc", kCopyInsufficientBuffer, u"ab"},
        {"capacity one", 1, u"abc", kCopyInsufficientBuffer, u""},
        {"capacity zero untouched", 0, u"abc", kCopyInvalidParameter, u"###############"},
        {"capacity too large untouched", kMaxCopyChars + 1, u"abc", kCopyInvalidParameter,
         u"###############"},
    };
    for (const auto& row : cases) {
        CopyResult result = 0;
        std::u16string held = run(&CopyChars, row, result);
        EXPECT_EQ(result, row.result) << row.name;
        EXPECT_EQ(held, row.destination) << row.name;
    }
}

// The byte size is halved to characters. 7 bytes give 3 characters, so ab; 1 byte gives none and
// is refused; 2 bytes hold only the terminator.
TEST_F(StringOperationsTest, BoundedCopyBytesResultCodes) {
    struct Row {
        const char* name;
        uint64_t bytes;
        CopyResult result;
        std::u16string destination;
    } rows[] = {
        {"fits", 8, kCopyOk, u"abc"},
        {"odd byte count rounds down", 7, kCopyInsufficientBuffer, u"ab"},
        {"one byte is invalid", 1, kCopyInvalidParameter, u"###############"},
        {"two bytes hold the terminator", 2, kCopyInsufficientBuffer, u""},
        {"above 4 GiB - 1 is invalid", uint64_t(kMaxCopyBytes) + 1, kCopyInvalidParameter,
         u"###############"},
    };
    for (const auto& row : rows) {
        std::vector<char16_t> buffer(16, u'#');
        buffer[15] = u'\0';
        EXPECT_EQ(CopyBytes(buffer.data(), row.bytes, u"abc"), row.result) << row.name;
        EXPECT_EQ(std::u16string(buffer.data()), row.destination) << row.name;
    }
}

// At most count characters are copied, and the copy still needs room for the terminator. An
// oversized count is refused but, unlike a zero capacity, leaves an empty string in the buffer.
TEST_F(StringOperationsTest, BoundedCopyAtMostNResultCodes) {
    struct Row {
        const char* name;
        std::size_t capacity;
        std::size_t count;
        CopyResult result;
        std::u16string destination;
    } rows[] = {
        {"count below length", 8, 2, kCopyOk, u"ab"},
        {"count above length", 8, 10, kCopyOk, u"abc"},
        {"count zero", 8, 0, kCopyOk, u""},
        {"count fits, capacity does not", 2, 3, kCopyInsufficientBuffer, u"a"},
        {"count too large empties", 8, kMaxCopyCount + 1, kCopyInvalidParameter, u""},
        {"capacity zero untouched", 0, 2, kCopyInvalidParameter, u"###############"},
    };
    for (const auto& row : rows) {
        std::vector<char16_t> buffer(16, u'#');
        buffer[15] = u'\0';
        EXPECT_EQ(CopyCharsN(buffer.data(), row.capacity, u"abc", row.count), row.result)
            << row.name;
        EXPECT_EQ(std::u16string(buffer.data()), row.destination) << row.name;
    }
}

// Capacity covers the existing text, the appended cd and the terminator, so ab in 4 characters
// becomes abc. A buffer with no terminator within capacity is refused and left as it was.
TEST_F(StringOperationsTest, BoundedAppendResultCodes) {
    struct Row {
        const char* name;
        std::u16string start;
        std::size_t capacity;
        CopyResult result;
        std::u16string destination;
    } rows[] = {
        {"fits", u"ab", 8, kCopyOk, u"abcd"},
        {"truncated", u"ab", 4, kCopyInsufficientBuffer, u"abc"},
        {"no terminator within capacity", u"abcdef", 3, kCopyInvalidParameter, u"abcdef"},
        {"capacity zero", u"ab", 0, kCopyInvalidParameter, u"ab"},
    };
    for (const auto& row : rows) {
        std::vector<char16_t> chars(16, u'\0');
        std::copy(row.start.begin(), row.start.end(), chars.begin());
        EXPECT_EQ(AppendChars(chars.data(), row.capacity, u"cd"), row.result) << row.name;
        EXPECT_EQ(std::u16string(chars.data()), row.destination) << row.name;

        // The byte form gets the same capacity doubled and must give the same code and contents; a
        // zero capacity is refused in both forms.
        std::vector<char16_t> bytes(16, u'\0');
        std::copy(row.start.begin(), row.start.end(), bytes.begin());
        EXPECT_EQ(AppendBytes(bytes.data(), row.capacity * 2, u"cd"),
                  row.capacity == 0 ? kCopyInvalidParameter : row.result)
            << row.name << " (bytes)";
        EXPECT_EQ(std::u16string(bytes.data()), row.destination) << row.name << " (bytes)";
    }
}

} // namespace
