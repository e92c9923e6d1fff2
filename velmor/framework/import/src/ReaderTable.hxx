// The formats the importer reads: one row each, told apart by extension.
#ifndef VELMOR_IMPORT_READERTABLE_HXX
#define VELMOR_IMPORT_READERTABLE_HXX

#include <filesystem>
#include <string>
#include <vector>

namespace velmor::internal {

/// One format: everything the importer knows of it. Its reading is the
/// module's business (FormatReader.hxx).
struct ReaderRow {
    /// For help texts and messages: "STEP", "glTF", ...
    const char* name;
    /// Lower case, with the dot; the first is the usual one.
    std::vector<const char*> extensions;
    /// The module that reads it (Base_LoadableModule::FileNameOf gives its
    /// file beside the importer library).
    const char* module;
    /// The module's FormatReaderEntry for this format.
    const char* entry;
};

/// Every format, in the order help texts list them.
const std::vector<ReaderRow>& ReaderTable();

/// The row of an extension such as ".STP", ignoring ASCII case; null when
/// no format has it.
const ReaderRow* RowOfExtension(const std::string& extension);

/// The extension of a path with its dot ("" when there is none), as
/// display text (bytes that are not UTF-8 shown as \xHH).
std::string ExtensionOfPath(const std::filesystem::path& path);

/// The extensions accepted, for messages: ".step, .stp, ...".
std::string SupportedExtensionsText();

} // namespace velmor::internal

#endif
