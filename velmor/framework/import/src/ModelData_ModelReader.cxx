/*
 * Reads a model file for the public API. Read checks the target model and the file, picks the
 * reader row by extension, gets that format's reader from its shared module, runs it with OCCT
 * silenced and, for shared translators, under the process-wide lock, logs each warning and finally
 * adds the roots to the model. Each failure leaves the model unchanged and sets myErrorText to
 * "cannot read "<path>": <reason>"; success clears it. IsSupported looks only at the extension,
 * while PrepareReaderFor also loads the reader module ahead of the first read.
 */
#include <velmor/ModelData_ModelReader.hxx>

#include "FormatReader.hxx"
#include "QuietMessenger.hxx"
#include "ReaderModules.hxx"
#include "ReaderTable.hxx"
#include "TranslatorLock.hxx"

#include <velmor/Base_FileName.hxx>
#include <velmor/Base_Logger.hxx>
#include <velmor/ModelData_Model.hxx>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace velmor {

using namespace internal;

// Members are initialised in declaration order, and path comes before stemName in ImportFile, so
// stemName can be derived from path.
ImportFile::ImportFile(const Base_UTF16String& name)
    : path(Base_FileName::ToPath(name)), occtName(name),
      stemName(Base_FileName::ToDisplayText(Base_FileName::FromPath(path.stem()))) {}

namespace {
/// Why path cannot be opened for reading, or nothing when it can.
std::optional<std::string> AccessProblem(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // std::filesystem::status also sets error for a missing file, so not_found is tested first to
    // give "file not found" rather than the system's message.
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::string("file not found");
    }
    if (error) {
        return error.message();
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return std::string("not a regular file");
    }
    // Opening a binary stream confirms the file can be read; the temporary stream closes at once.
    if (!std::ifstream(path, std::ios::binary).is_open()) {
        return std::string("the file cannot be opened for reading");
    }
    return std::nullopt;
}

std::string UnsupportedExtensionText(const std::string& extension) {
    // A name such as "model" with no extension gives "no file extension (supported: .step, .stp,
    // ...)".
    const std::string what = extension.empty() ? std::string("no file extension")
                                               : "unsupported file extension \"" + extension + "\"";
    return what + " (supported: " + SupportedExtensionsText() + ")";
}

/// The reader's work on file, with OCCT's chatter silenced and, for
/// translators that are not re-entrant, the process-wide translator lock.
ImportResult ReadWith(const FormatReader& reader, const ImportFile& file,
                      const ModelData_ReadOptions& options) {
    QuietMessenger quiet;
    // A default-constructed lock owns no mutex, so readers without a shared translator run
    // unlocked; quiet is made first, so it outlives the lock.
    std::unique_lock<std::mutex> translatorLock;
    if (reader.UsesSharedTranslator()) {
        translatorLock = LockSharedTranslators();
    }
    return reader.Read(file, options);
}
} // namespace

bool ModelData_ModelReader::IsSupported(const Base_UTF16String& path) {
    // Only the extension counts; the file need not exist.
    return RowOfExtension(ExtensionOfPath(Base_FileName::ToPath(path))) != nullptr;
}

bool ModelData_ModelReader::PrepareReaderFor(const Base_UTF16String& path) {
    const ReaderRow* row = RowOfExtension(ExtensionOfPath(Base_FileName::ToPath(path)));
    std::string why;
    // The reason is dropped; true only when the extension is known and the reader module loads.
    return row != nullptr && SharedReaderOf(*row, why) != nullptr;
}

std::vector<ModelData_ModelReader::SupportedFormat> ModelData_ModelReader::SupportedFormats() {
    std::vector<SupportedFormat> formats;
    for (const ReaderRow& row : ReaderTable()) {
        SupportedFormat format;
        format.name = Base_UTF16String(row.name);
        for (const char* extension : row.extensions) {
            format.extensions.emplace_back(extension);
        }
        formats.push_back(std::move(format));
    }
    return formats;
}

Base_UTF16String ModelData_ModelReader::FailureText(const Base_UTF16String& path,
                                                    const std::string& reason) {
    return Base_UTF16String("cannot read \"" + Base_FileName::ToDisplayText(path) +
                            "\": " + reason);
}

bool ModelData_ModelReader::Read(const Base_UTF16String& path, ModelData_Model& model) {
    return Read(path, model, ModelData_ReadOptions());
}

bool ModelData_ModelReader::Read(const Base_UTF16String& path, ModelData_Model& model,
                                 const ModelData_ReadOptions& options) {
    const ImportFile file(path);
    auto fail = [&](const std::string& reason) {
        myErrorText = FailureText(path, reason);
        return false;
    };
    // A null model is rejected before the file is looked at.
    if (model.IsNull()) {
        return fail("the target model is null");
    }
    if (const std::optional<std::string> problem = AccessProblem(file.path)) {
        return fail(*problem);
    }
    const std::string extension = ExtensionOfPath(file.path);
    const ReaderRow* row = RowOfExtension(extension);
    if (row == nullptr) {
        // The extension is checked after access, so a missing file reports "file not found" even
        // when its extension is unknown.
        return fail(UnsupportedExtensionText(extension));
    }
    std::string why;
    const FormatReader* reader = SharedReaderOf(*row, why);
    if (reader == nullptr) {
        return fail(why);
    }
    ImportResult result = ReadWith(*reader, file, options);
    // One record per item of the file that was left out; they also explain a
    // file left without geometry by them.
    Base_Logger& logger = Base_Logger::GlobalInstance();
    // Warnings are logged even when the read then fails, since they may explain why no geometry
    // was left.
    for (const std::string& warning : result.warnings) {
        logger.Log(Base_Logger::Warning,
                   Base_UTF16String("\"" + Base_FileName::ToDisplayText(path) + "\": " + warning),
                   internal::Base_LoggerLocationInfo(__FILE__, __func__, __LINE__));
    }
    if (result.error) {
        return fail(*result.error);
    }
    // Roots are added only after the error check, so a failed read adds nothing to the model.
    for (const ModelData_SceneGraphElement& root : result.roots) {
        model.AddRoot(root);
    }
    // The text of an earlier failure is cleared on success.
    myErrorText = Base_UTF16String();
    return true;
}

} // namespace velmor
