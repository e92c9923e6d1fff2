// Where the readers that live in modules of their own are found and loaded.
#ifndef VELMOR_IMPORT_IMPORTMODULES_HXX
#define VELMOR_IMPORT_IMPORTMODULES_HXX

#include "ImportModule.hxx"

#include <velmor/Base_LoadableModule.hxx>

#include <filesystem>
#include <string>

namespace velmor::internal {

/// The module that reads format ("VelmorImportStep", ...), or null for the
/// formats the core library reads itself (BREP, STL).
const char* ReaderModuleOf(ImportFormat format);

/// The file of a module in the folder of the core library
/// (lib<name>.so, <name>.dll).
std::filesystem::path ReaderModulePath(const char* module);

/// A loaded reader module: the library and its reading function.
struct ReaderModule {
    Base_LoadableModule library;
    ModuleImportFunction import = nullptr;
};

/// Loads the module at path; one without a function and the reason on
/// failure.
ReaderModule LoadReaderModule(const std::filesystem::path& path, std::string& error);

/// The reading function of the module that reads format, loaded by the
/// first call for that module and kept until the process ends (OCCT's
/// translators register process-wide state that must not be unloaded);
/// null and the reason when it cannot be loaded, or for a format the core
/// library reads itself. Safe to call from several threads at once.
ModuleImportFunction SharedReaderOf(ImportFormat format, std::string& error);

} // namespace velmor::internal

#endif
