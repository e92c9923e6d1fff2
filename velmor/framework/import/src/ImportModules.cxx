/*
 * Finds, loads and caches the reader modules by format. ReaderModuleOf names a format's module,
 * ReaderModulePath puts its platform file name in the folder of the library holding this code, and
 * LoadReaderModule opens it and takes the reading function from its exported entry. SharedReaderOf
 * ties these together so each module is loaded at most once per process, its function or its error
 * kept for every later call.
 */
#include "ImportModules.hxx"

#include <map>
#include <mutex>

namespace velmor::internal {

namespace {
/// A module's loading, done once: its function or why there is none.
struct LoadedReader {
    std::once_flag loaded;
    ReaderModule module;
    std::string error;
};
} // namespace

const char* ReaderModuleOf(ImportFormat format) {
    switch (format) {
    case ImportFormat::Step:
        return "VelmorImportStep";
    case ImportFormat::Iges:
        return "VelmorImportIges";
    case ImportFormat::Gltf:
    case ImportFormat::Obj:
        return "VelmorImportMesh";
    case ImportFormat::BRep:
    case ImportFormat::Stl:
    case ImportFormat::Unknown:
        break;
    }
    // BRep, Stl and Unknown break out of the switch to reach this null.
    return nullptr;
}

std::filesystem::path ReaderModulePath(const char* module) {
#if defined(_WIN32)
    const std::string file = std::string(module) + ".dll";
#else
    const std::string file = "lib" + std::string(module) + ".so";
#endif
    // The address of this very function locates the library that contains it; for
    // "VelmorImportStep" on Linux this gives libVelmorImportStep.so in that library's folder.
    return Base_LoadableModule::BesideLibraryOf(reinterpret_cast<const void*>(&ReaderModulePath),
                                                file);
}

ReaderModule LoadReaderModule(const std::filesystem::path& path, std::string& error) {
    ReaderModule module;
    module.library = Base_LoadableModule::Load(path, error);
    if (!module.library) {
        return module;
    }
    const auto entry = reinterpret_cast<ImportModuleEntryFunction>(
        module.library.Symbol(theImportModuleEntryName));
    const ImportModuleEntry* exported = entry != nullptr ? entry() : nullptr;
    if (exported == nullptr || exported->import == nullptr) {
        error = path.u8string() + " does not export " + theImportModuleEntryName;
        // An empty ReaderModule is returned, so import stays null and the caller treats the load
        // as failed.
        return ReaderModule();
    }
    module.import = exported->import;
    return module;
}

ModuleImportFunction SharedReaderOf(ImportFormat format, std::string& error) {
    const char* module = ReaderModuleOf(format);
    if (module == nullptr) {
        error = "no reader module reads this format";
        return nullptr;
    }
    // Never destroyed, like the modules it refers to.
    static auto* const theReaders = new std::map<std::string, LoadedReader>();
    static std::mutex theTableMutex;
    LoadedReader* reader = nullptr;
    {
        const std::lock_guard<std::mutex> lock(theTableMutex);
        // The mutex guards only the map lookup and insertion; std::map nodes never move, so this
        // pointer stays valid after the lock is released while other modules are added.
        reader = &(*theReaders)[module];
    }
    // call_once makes one thread do the load per module even when several ask at once; the others
    // wait and then see its function or its error. A load that fails returns normally, so it is
    // not tried again.
    std::call_once(reader->loaded, [reader, module] {
        reader->module = LoadReaderModule(ReaderModulePath(module), reader->error);
    });
    // error is written only on failure; on success the caller's string is left as it was.
    if (reader->module.import == nullptr) {
        error = reader->error;
    }
    return reader->module.import;
}

} // namespace velmor::internal
