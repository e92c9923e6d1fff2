#include <velmor/Base_LoadableModule.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using velmor::internal::Base_LoadableModule;

namespace {
/// The core library's own file, found the way the framework finds its modules.
std::filesystem::path CoreLibrary() {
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
    EXPECT_EQ(module.Symbol("anything"), nullptr);
}
