/*
 * Checks the module name rules: whether a registered entry names a requested module, how a name
 * gets its default .dll extension, where an extension starts, and that settling a name fails when
 * its allocation fails. Matching compares only the part after the last backslash and ignores case.
 * It behaves as if both sides were settled first, so a missing extension counts as .dll and a
 * trailing dot means no extension; for example ".dll" matches ".dll" and "x" matches "x.dll".
 */
#include "loader/ModuleNames.h"
#include "LoaderTestSupport.h"

using namespace driverapi;
using namespace loadertest;

namespace {

class ModuleNamesTest : public LoaderTest {};

TEST_F(ModuleNamesTest, ModuleFileNameMatches) {
    struct Row {
        const char16_t* entry;
        const char16_t* module;
        bool matches;
    } rows[] = {
        {u"nvapi64.dll", u"nvapi64.dll", true},
        {u"NVAPI64.DLL", u"nvapi64.dll", true},
        {u"nvapi64", u"nvapi64.dll", true},
        {u"C:\\x\\nvapi64.dll", u"nvapi64.dll", true},
        {u"C:\\x\\NvApi64", u"nvapi64.dll", true},
        {u"nvapi64.sys", u"nvapi64.dll", false},
        {u"nvapi64.", u"nvapi64.dll", false},
        {u"nvapi64x.dll", u"nvapi64.dll", false},
        {u"nvapi6.dll", u"nvapi64.dll", false},
        {u"C:\\x/nvapi64.dll", u"nvapi64.dll", false}, // "/" does not split the file name
        {u"C:\\Vulkan\\nvapi64.dll", u"nvapi64.dll", true},
        {u"C:\\Vulkan\\nvicd64.json", u"nvicd64.dll", false},
        {u"nvsample.sys", u"nvsample.sys", true},
        {u"C:\\drivers\\NVSAMPLE.SYS", u"nvsample.sys", true},
        {u"nvsample", u"nvsample.sys", false},
        {u"nvsample.dll", u"nvsample.sys", false},
        {u".dll", u".dll", true},
        {u".dll", u"x.dll", false},
        {u"x", u"x", true},
        {u"x.dll", u"x", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ModuleFileNameMatches(row.entry, row.module), row.matches)
            << narrow(row.entry) << " vs " << narrow(row.module);
}

TEST_F(ModuleNamesTest, WithDefaultExtension) {
    struct Row {
        const char16_t* name;
        const char16_t* settled;
    } rows[] = {
        {u"nvapi64", u"nvapi64.dll"},
        {u"nvapi64.", u"nvapi64"},
        {u"nvapi64.dll", u"nvapi64.dll"},
        {u"nvsample.sys", u"nvsample.sys"},
        {u".hidden", u".hidden.dll"},
        {u"a.b.c", u"a.b.c"},
        {u"dir.x\\name", u"dir.x\\name.dll"},
        {u"", u".dll"},
        {nullptr, nullptr},
    };
    for (const auto& row : rows)
        EXPECT_EQ(text(WithDefaultExtension(row.name)), text(row.settled))
            << narrow(text(row.name));
}

// ExtensionStart returns the index of the extension's dot, or the length when there is none. A dot
// at index 0 is never taken, so ".dll" gives 4. A dot before a backslash belongs to a folder, so
// "a.b\c" also gives 5.
TEST_F(ModuleNamesTest, ExtensionScanNeverLooksAtTheFirstCharacter) {
    EXPECT_EQ(ExtensionStart(u".dll", 4), 4u);
    EXPECT_EQ(ExtensionStart(u"a.dll", 5), 1u);
    EXPECT_EQ(ExtensionStart(u"a.b\\c", 5), 5u);
}

// With no count given, the injected failure holds for both calls, so the plain name and the
// trailing-dot name both come back null.
TEST_F(ModuleNamesTest, WithDefaultExtensionFailsWhenAllocationFails) {
    platform().failCall("LocalAlloc", 8);
    EXPECT_EQ(WithDefaultExtension(u"nvapi64").get(), nullptr);
    EXPECT_EQ(WithDefaultExtension(u"nvapi64.").get(), nullptr);
}

} // namespace
