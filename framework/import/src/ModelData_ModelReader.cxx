/*
 * Reads a model file, given as a UTF-16 path, into a ModelData_Model and keeps the reason of the
 * last failure in myErrorText. Read runs its checks in a fixed order: the target model, then
 * access to the file, then the format taken from the extension. Only then does it pass the path to
 * the importer for that format. Roots reach the model only when the importer reports no error, so
 * an import that fails adds nothing. IsSupported looks at the extension alone and never touches
 * the file.
 */
#include <velmor/ModelData_ModelReader.hxx>

#include "Importers.hxx"

#include <velmor/ModelData_Model.hxx>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace velmor {

using namespace internal;

namespace {
/// Why path cannot be opened for reading, or nothing when it can.
std::optional<std::string> AccessProblem(const std::string& path) {
    const std::filesystem::path file = std::filesystem::u8path(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Checked before `error` so that a missing file gets this short text rather than a system
    // message.
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::string("file not found");
    }
    if (error) {
        return error.message();
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return std::string("not a regular file");
    }
    // Actually opening the file is what shows it can be read; its status alone says nothing about
    // read permission.
    if (!std::ifstream(file, std::ios::binary).is_open()) {
        return std::string("the file cannot be opened for reading");
    }
    return std::nullopt;
}

std::string UnsupportedExtensionText(const std::string& path) {
    const std::string extension = ExtensionOfPath(path);
    const std::string what = extension.empty() ? std::string("no file extension")
                                               : "unsupported file extension \"" + extension + "\"";
    return what + " (supported: " + SupportedExtensionsText() + ")";
}

ImportResult Import(ImportFormat format, const std::string& path) {
    switch (format) {
    case ImportFormat::Step:
    case ImportFormat::Iges:
        return ImportXde(format, path);
    case ImportFormat::BRep:
        return ImportBRep(path);
    case ImportFormat::Stl:
        return ImportStl(path);
    // Unknown, and any value the switch does not name, falls through to the shared
    // unsupported-extension text below.
    case ImportFormat::Unknown:
        break;
    }
    ImportResult result;
    result.error = UnsupportedExtensionText(path);
    return result;
}
} // namespace

bool ModelData_ModelReader::IsSupported(const Base_UTF16String& path) {
    return FormatOfPath(path.ToUTF8()) != ImportFormat::Unknown;
}

bool ModelData_ModelReader::Read(const Base_UTF16String& path, ModelData_Model& model) {
    const std::string utf8Path = path.ToUTF8();
    // Every failure text starts with "Cannot read" and the quoted UTF-8 path.
    auto fail = [&](const std::string& reason) {
        myErrorText = Base_UTF16String("Cannot read \"" + utf8Path + "\": " + reason);
        return false;
    };
    if (model.IsNull()) {
        return fail("the target model is null");
    }
    if (const std::optional<std::string> problem = AccessProblem(utf8Path)) {
        return fail(*problem);
    }
    const ImportFormat format = FormatOfPath(utf8Path);
    if (format == ImportFormat::Unknown) {
        return fail(UnsupportedExtensionText(utf8Path));
    }
    ImportResult result = Import(format, utf8Path);
    if (result.error) {
        return fail(*result.error);
    }
    for (const ModelData_SceneGraphElement& root : result.roots) {
        model.AddRoot(root);
    }
    // Success clears the text so that an error left by an earlier call does not linger.
    myErrorText = Base_UTF16String();
    return true;
}

} // namespace velmor
