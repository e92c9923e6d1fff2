// File formats the importer knows, told apart by extension.
#ifndef VELMOR_IMPORT_IMPORTFORMAT_HXX
#define VELMOR_IMPORT_IMPORTFORMAT_HXX

#include <string>

namespace velmor::internal {

enum class ImportFormat { Unknown, Step, Iges, BRep, Stl };

/// The format of a UTF-8 path by its extension, ignoring ASCII case.
ImportFormat FormatOfPath(const std::string& path);

/// The extension of a UTF-8 path with its dot ("" when there is none).
std::string ExtensionOfPath(const std::string& path);

/// Upper-case name of a format for messages ("STEP", "IGES", ...).
const char* FormatName(ImportFormat format);

/// The extensions accepted, for messages: ".step, .stp, ...".
const char* SupportedExtensionsText();

} // namespace velmor::internal

#endif
