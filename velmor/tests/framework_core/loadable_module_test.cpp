/*
 * Loads the core shared library through Base_LoadableModule and looks symbols up in it.
 * CoreLibrary finds the library file beside the one that contains Load's code, and every test
 * loads that path. Failures are reported through an error string passed by reference. A successful
 * load leaves the string empty, a missing file gives the path and the system reason, and a missing
 * entry gives "<path> does not export <name>". LoadWithEntry joins loading and entry lookup, and
 * it keeps the module only when both succeed.
 */
#include <velmor/Base_LoadableModule.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using velmor::internal::Base_LoadableModule;

namespace {
/// The core library's own file, found the way the framework finds its modules.
std::filesystem::path CoreLibrary() {
    // Load's own address lies inside the loaded core library, so the file name is joined to that
    // library's directory.
    return Base_LoadableModule::BesideLibraryOf(
        reinterpret_cast<const void*>(&Base_LoadableModule::Load), "libVelmorCore.so");
}
} // namespace

TEST(CoreLoadableModule, ModulesAreLookedForBesideTheLibraryThatLoadsThem) {
    const std::filesystem::path core = CoreLibrary();
    EXPECT_TRUE(core.is_absolute()) << core;
    EXPECT_TRUE(std::filesystem::exists(core)) << core;
}

TEST(CoreLoadableModule, ALoadedModuleGivesItsExportedSymbols) {
    std::string error;
    const Base_LoadableModule core = Base_LoadableModule::Load(CoreLibrary(), error);
    ASSERT_TRUE(core) << error;
    EXPECT_TRUE(error.empty());
    // A C symbol of the core library (its colour binding).
    EXPECT_NE(core.Symbol("Java_velmor_VelmorCoreJNI_delete_1ModelData_1Color"), nullptr);
    // An unknown name yields nullptr rather than an error.
    EXPECT_EQ(core.Symbol("NoSuchSymbolInTheCoreLibrary"), nullptr);
}

TEST(CoreLoadableModule, AMissingModuleSaysWhichFileAndWhy) {
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "velmor-no-such-module.so";
    std::string error;
    const Base_LoadableModule module = Base_LoadableModule::Load(missing, error);
    EXPECT_FALSE(module);
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // A failed load still answers Symbol, with nullptr.
    EXPECT_EQ(module.Symbol("anything"), nullptr);
}

TEST(CoreLoadableModule, AModuleIsNamedAfterTheSystemsLibraryFiles) {
    // The bare name gains the "lib" prefix and the ".so" suffix, so "VelmorCore" becomes
    // "libVelmorCore.so".
    EXPECT_EQ(Base_LoadableModule::FileNameOf("VelmorCore"), "libVelmorCore.so");
}

TEST(CoreLoadableModule, AnEntryIsResolvedAsAFunctionOrSaysWhichFileLacksIt) {
    // Resolved, not called: the type is the caller's to know.
    using Function = void (*)();
    std::string error;
    const Base_LoadableModule core =
        Base_LoadableModule::Load(CoreLibrary(), error, Base_LoadableModule::Binding::Now);
    ASSERT_TRUE(core) << error;
    // Path reports the path that Load was given.
    EXPECT_EQ(core.Path(), CoreLibrary());
    EXPECT_NE(core.Entry<Function>("Java_velmor_VelmorCoreJNI_delete_1ModelData_1Color", error),
              nullptr);
    // A found entry leaves the error string empty.
    EXPECT_EQ(error, "");
    EXPECT_EQ(core.Entry<Function>("NoSuchEntry", error), nullptr);
    EXPECT_EQ(error, CoreLibrary().string() + " does not export NoSuchEntry");
}

TEST(CoreLoadableModule, LoadingWithAnEntryKeepsTheModuleOnlyWhenBothAreThere) {
    using Function = void (*)();
    std::string error;
    const auto withEntry = Base_LoadableModule::LoadWithEntry<Function>(
        CoreLibrary(), "Java_velmor_VelmorCoreJNI_delete_1ModelData_1Color", error);
    EXPECT_TRUE(withEntry) << error;
    EXPECT_TRUE(withEntry.module);

    const auto withoutEntry =
        Base_LoadableModule::LoadWithEntry<Function>(CoreLibrary(), "NoSuchEntry", error);
    EXPECT_FALSE(withoutEntry);
    // When the entry is missing, the loaded module is dropped as well, so the result's module
    // tests false.
    EXPECT_FALSE(withoutEntry.module);
    EXPECT_EQ(error, CoreLibrary().string() + " does not export NoSuchEntry");

    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "velmor-no-such-module.so";
    const auto notLoaded = Base_LoadableModule::LoadWithEntry<Function>(missing, "Entry", error);
    EXPECT_FALSE(notLoaded);
    // rfind with start position 0 can only match at the beginning, so this checks that the error
    // starts with the path followed by ": ".
    EXPECT_EQ(error.rfind(missing.string() + ": ", 0), 0u) << error;
}
