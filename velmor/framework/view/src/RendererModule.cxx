#include "RendererModule.hxx"

#include <mutex>

namespace velmor::internal {

const char* const RendererModule::FileName = "libVelmorViewGL.so";
const char* const RendererModule::EntryName = "VelmorViewGL_CreateRenderer";

std::unique_ptr<RendererModule> RendererModule::Load(const std::filesystem::path& path,
                                                     std::string& error) {
    std::string reason;
    auto loaded = Base_LoadableModule::LoadWithEntry<CreateFunction>(path, EntryName, reason);
    if (!loaded) {
        error = "cannot load the renderer (" + reason + ")";
        return nullptr;
    }
    return std::unique_ptr<RendererModule>(
        new RendererModule(std::move(loaded.module), loaded.entry));
}

std::unique_ptr<FrameRenderer> RendererModule::CreateShared(std::string& error) {
    // Loaded once; never unloaded, as the GL keeps threads and state of its
    // own until the process ends. A failure is kept too: it says the same
    // every time.
    static std::once_flag loaded;
    static RendererModule* module = nullptr;
    static std::string loadError;
    std::call_once(loaded, [] {
        const std::filesystem::path path = Base_LoadableModule::BesideLibraryOf(
            reinterpret_cast<const void*>(&CreateShared), FileName);
        module = Load(path, loadError).release();
    });
    if (module == nullptr) {
        error = loadError;
        return nullptr;
    }
    return module->CreateRenderer(error);
}

std::unique_ptr<FrameRenderer> RendererModule::CreateRenderer(std::string& error) const {
    return std::unique_ptr<FrameRenderer>(myCreate(error));
}

} // namespace velmor::internal
