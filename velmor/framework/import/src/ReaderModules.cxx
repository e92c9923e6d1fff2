/*
 * Finds and loads the reader modules. LoadReader loads one row's module from a folder and takes
 * that format's reader from its entry point. SharedReaderOf keeps one lazily loaded reader per
 * entry name for the whole process. It loads through LoadReader from ReaderModuleFolder and stores
 * a failure message as well as a success.
 */
#include "ReaderModules.hxx"

#include <map>
#include <mutex>

namespace velmor::internal {

namespace {
/// The loading of one row's reader, done once: the reader or why there is
/// none.
struct SharedReader {
    std::once_flag loaded;
    LoadedReader reader;
    std::string error;
};
} // namespace

std::filesystem::path ReaderModuleFolder() {
    // Uses this function's own address to find the library that contains it, then keeps only that
    // library's folder.
    return Base_LoadableModule::BesideLibraryOf(reinterpret_cast<const void*>(&ReaderModuleFolder),
                                                Base_LoadableModule::FileNameOf("VelmorImport"))
        .parent_path();
}

LoadedReader LoadReader(const std::filesystem::path& folder, const ReaderRow& row,
                        std::string& error) {
    const std::filesystem::path path = folder / Base_LoadableModule::FileNameOf(row.module);
    std::string why;
    auto loaded = Base_LoadableModule::LoadWithEntry<FormatReaderEntry>(path, row.entry, why);
    LoadedReader result;
    if (loaded) {
        result.reader = loaded.entry();
        result.module = std::move(loaded.module);
        // The module loaded, but its entry function returned no reader.
        if (result.reader == nullptr) {
            why = path.u8string() + " gives no reader from " + row.entry;
        }
    }
    if (result.reader == nullptr) {
        error = std::string("the ") + row.name + " reader cannot be loaded (" + why + ")";
        // Returns an empty LoadedReader rather than result, so a module that loaded but gave no
        // reader is not kept.
        return LoadedReader();
    }
    return result;
}

const FormatReader* SharedReaderOf(const ReaderRow& row, std::string& error) {
    // Never destroyed, like the modules they refer to.
    static auto* const theReaders = new std::map<std::string, SharedReader>();
    static std::mutex theTableMutex;
    SharedReader* shared = nullptr;
    {
        const std::lock_guard<std::mutex> lock(theTableMutex);
        // std::map never moves its nodes and entries are never erased, so this pointer stays valid
        // after the lock is released. Keying by entry name keeps glTF and OBJ apart, even though
        // both come from the same module.
        shared = &(*theReaders)[row.entry];
    }
    // Loading runs outside the table mutex, so a slow load of one row does not block other rows.
    // Callers for the same row wait here, and a failure is stored and never retried.
    std::call_once(shared->loaded, [shared, &row] {
        shared->reader = LoadReader(ReaderModuleFolder(), row, shared->error);
    });
    if (shared->reader.reader == nullptr) {
        error = shared->error;
    }
    return shared->reader.reader;
}

} // namespace velmor::internal
