#include <velmor/ModelData_ModelReader.hxx>

#include "ImportModules.hxx"
#include "Importers.hxx"

#include <velmor/Base_FileName.hxx>
#include <velmor/Base_Logger.hxx>
#include <velmor/ModelData_Model.hxx>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace velmor {

using namespace internal;

ImportFile::ImportFile(const Base_UTF16String& name)
    : path(Base_FileName::ToPath(name)), occtName(name),
      stemName(Base_FileName::ToDisplayText(Base_FileName::FromPath(path.stem()))) {}

namespace {
/// Why path cannot be opened for reading, or nothing when it can.
std::optional<std::string> AccessProblem(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::string("file not found");
    }
    if (error) {
        return error.message();
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return std::string("not a regular file");
    }
    if (!std::ifstream(path, std::ios::binary).is_open()) {
        return std::string("the file cannot be opened for reading");
    }
    return std::nullopt;
}

std::string UnsupportedExtensionText(const std::string& extension) {
    const std::string what = extension.empty() ? std::string("no file extension")
                                               : "unsupported file extension \"" + extension + "\"";
    return what + " (supported: " + SupportedExtensionsText() + ")";
}

ImportResult Import(ImportFormat format, const ImportFile& file) {
    switch (format) {
    case ImportFormat::BRep:
        return ImportBRep(file);
    case ImportFormat::Stl:
        return ImportStl(file);
    case ImportFormat::Step:
    case ImportFormat::Iges:
    case ImportFormat::Gltf:
    case ImportFormat::Obj: {
        std::string why;
        if (const ModuleImportFunction import = SharedReaderOf(format, why)) {
            return import(format, file);
        }
        ImportResult result;
        result.error =
            std::string("the ") + FormatName(format) + " reader cannot be loaded (" + why + ")";
        return result;
    }
    case ImportFormat::Unknown:
        break;
    }
    ImportResult result;
    result.error = "no reader for this format";
    return result;
}
} // namespace

bool ModelData_ModelReader::IsSupported(const Base_UTF16String& path) {
    return FormatOfExtension(ExtensionOfPath(Base_FileName::ToPath(path))) != ImportFormat::Unknown;
}

bool ModelData_ModelReader::PrepareReaderFor(const Base_UTF16String& path) {
    const ImportFormat format = FormatOfExtension(ExtensionOfPath(Base_FileName::ToPath(path)));
    if (format == ImportFormat::Unknown) {
        return false;
    }
    std::string why;
    return ReaderModuleOf(format) == nullptr || SharedReaderOf(format, why) != nullptr;
}

std::vector<ModelData_ModelReader::SupportedFormat> ModelData_ModelReader::SupportedFormats() {
    std::vector<SupportedFormat> formats;
    for (const ImportFormatRow& row : ImportFormatTable()) {
        SupportedFormat format;
        format.name = Base_UTF16String(row.name);
        for (const char* extension : row.extensions) {
            format.extensions.emplace_back(extension);
        }
        formats.push_back(std::move(format));
    }
    return formats;
}

bool ModelData_ModelReader::Read(const Base_UTF16String& path, ModelData_Model& model) {
    const ImportFile file(path);
    auto fail = [&](const std::string& reason) {
        myErrorText = Base_UTF16String("Cannot read \"" + Base_FileName::ToDisplayText(path) +
                                       "\": " + reason);
        return false;
    };
    if (model.IsNull()) {
        return fail("the target model is null");
    }
    if (const std::optional<std::string> problem = AccessProblem(file.path)) {
        return fail(*problem);
    }
    const std::string extension = ExtensionOfPath(file.path);
    const ImportFormat format = FormatOfExtension(extension);
    if (format == ImportFormat::Unknown) {
        return fail(UnsupportedExtensionText(extension));
    }
    ImportResult result = Import(format, file);
    // One record per item of the file that was left out; they also explain a
    // file left without geometry by them.
    Base_Logger& logger = Base_Logger::GlobalInstance();
    for (const std::string& warning : result.warnings) {
        logger.Log(Base_Logger::Warning,
                   Base_UTF16String("\"" + Base_FileName::ToDisplayText(path) + "\": " + warning),
                   internal::Base_LoggerLocationInfo(__FILE__, __func__, __LINE__));
    }
    if (result.error) {
        return fail(*result.error);
    }
    for (const ModelData_SceneGraphElement& root : result.roots) {
        model.AddRoot(root);
    }
    myErrorText = Base_UTF16String();
    return true;
}

} // namespace velmor
