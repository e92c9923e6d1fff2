// Where the reader modules are found, and their loading.
#ifndef VELMOR_IMPORT_READERMODULES_HXX
#define VELMOR_IMPORT_READERMODULES_HXX

#include "FormatReader.hxx"
#include "ReaderTable.hxx"

#include <velmor/Base_LoadableModule.hxx>

#include <filesystem>
#include <string>

namespace velmor::internal {

/// The folder of the importer library, where its reader modules lie.
std::filesystem::path ReaderModuleFolder();

/// A loaded reader module and its reader of one format.
struct LoadedReader {
    Base_LoadableModule module;
    const FormatReader* reader = nullptr;
};

/// Loads the module of row from folder and takes its reader; none and the
/// reason ("the STEP reader cannot be loaded (<why>)") on failure.
LoadedReader LoadReader(const std::filesystem::path& folder, const ReaderRow& row,
                        std::string& error);

/// The reader of row from the module beside the importer library, loaded by
/// the first call for that row and kept until the process ends (OCCT's
/// translators register process-wide state that must not be unloaded); null
/// and the reason when it cannot be loaded (the same every time). Safe to
/// call from several threads at once.
const FormatReader* SharedReaderOf(const ReaderRow& row, std::string& error);

} // namespace velmor::internal

#endif
