// The readers of STEP, IGES, glTF and OBJ files are modules of their own,
// loaded by the first read of such a file (ImportModules): a program maps
// the OCCT translators of the formats it reads, and only then. This is what
// such a module exports.
#ifndef VELMOR_IMPORT_IMPORTMODULE_HXX
#define VELMOR_IMPORT_IMPORTMODULE_HXX

#include "Importers.hxx"

#if defined(_WIN32)
#define VELMOR_IMPORT_MODULE_ENTRY extern "C" __declspec(dllexport)
#else
#define VELMOR_IMPORT_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
#endif

namespace velmor::internal {

/// Reads one file of a format the module reads (see Importers.hxx).
using ModuleImportFunction = ImportResult (*)(ImportFormat format, const ImportFile& file);

/// What a reader module's entry gives.
struct ImportModuleEntry {
    ModuleImportFunction import;
};

/// The name of every reader module's entry, a function without arguments
/// that returns a pointer to the module's ImportModuleEntry.
constexpr const char* theImportModuleEntryName = "VelmorImportModule";
using ImportModuleEntryFunction = const ImportModuleEntry* (*)();

} // namespace velmor::internal

#endif
