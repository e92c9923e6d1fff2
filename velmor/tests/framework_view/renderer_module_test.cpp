/*
 * Checks how RendererModule loads the renderer library. The module installed beside the view
 * library must exist and make a renderer through CreateShared. A missing file, or a library
 * without the entry point, makes Load return false with a message that starts with a fixed prefix
 * and names the path. BesideTheViewLibrary finds that directory from the address of CreateShared,
 * which lives in the view library.
 */
#include "RendererModule.hxx"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using velmor::internal::Base_LoadableModule;
using velmor::internal::FrameRenderer;
using velmor::internal::RendererModule;

namespace {
/// A file beside the view library, where the view looks for its renderer.
std::filesystem::path BesideTheViewLibrary(const std::string& name) {
    // The address of a view-library function tells BesideLibraryOf which loaded library's
    // directory to use.
    return Base_LoadableModule::BesideLibraryOf(
        reinterpret_cast<const void*>(&RendererModule::CreateShared), name);
}
} // namespace

TEST(RendererModule, TheViewLibraryMakesRenderersWithTheModuleBesideIt) {
    EXPECT_TRUE(std::filesystem::exists(BesideTheViewLibrary(RendererModule::FileName)));
    std::string error;
    const std::unique_ptr<FrameRenderer> renderer = RendererModule::CreateShared(error);
    EXPECT_TRUE(renderer) << error;
}

TEST(RendererModule, AModuleThatCannotBeLoadedSaysWhy) {
    const std::filesystem::path missing = BesideTheViewLibrary("libVelmorNoSuchRenderer.so");
    std::string error;
    EXPECT_FALSE(RendererModule::Load(missing, error));
    // rfind at position 0 only matches at the start, so this checks the prefix.
    EXPECT_EQ(error.rfind("cannot load the renderer (", 0), 0u) << error;
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
}

// The core library exists and loads, so only the missing entry name can cause the failure, and the
// message is checked whole.
TEST(RendererModule, ALibraryWithoutTheEntryIsNoRenderer) {
    // The core library loads, but makes no renderers.
    const std::filesystem::path core = BesideTheViewLibrary("libVelmorCore.so");
    std::string error;
    EXPECT_FALSE(RendererModule::Load(core, error));
    EXPECT_EQ(error, "cannot load the renderer (" + core.string() + " does not export " +
                         RendererModule::EntryName + ")");
}
