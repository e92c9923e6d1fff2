// File formats the importer knows, told apart by extension.
#ifndef VELMOR_IMPORT_IMPORTFORMAT_HXX
#define VELMOR_IMPORT_IMPORTFORMAT_HXX

#include <filesystem>
#include <string>
#include <vector>

namespace velmor::internal {

enum class ImportFormat { Unknown, Step, Iges, BRep, Stl, Gltf, Obj };

/// Every format with its extensions (lower case, with the dot), in the
/// order help texts list them.
struct ImportFormatRow {
    ImportFormat format;
    const char* name;
    std::vector<const char*> extensions;
};
const std::vector<ImportFormatRow>& ImportFormatTable();

/// The format of an extension such as ".STP", ignoring ASCII case.
ImportFormat FormatOfExtension(const std::string& extension);

/// The extension of a path with its dot ("" when there is none), as
/// display text (bytes that are not UTF-8 shown as \xHH).
std::string ExtensionOfPath(const std::filesystem::path& path);

/// Upper-case name of a format for messages ("STEP", "IGES", ...).
const char* FormatName(ImportFormat format);

/// The extensions accepted, for messages: ".step, .stp, ...".
std::string SupportedExtensionsText();

} // namespace velmor::internal

#endif
