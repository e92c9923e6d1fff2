// What a reader module gives the importer: a reader of one format that turns
// a readable file into model roots, with the read options. Each module
// exports one entry per format it reads (ReaderTable.cxx names them); the
// importer loads the module with the first read of such a file.
#ifndef VELMOR_IMPORT_FORMATREADER_HXX
#define VELMOR_IMPORT_FORMATREADER_HXX

#include "OcctFileName.hxx"

#include <velmor/Base_UTF16String.hxx>
#include <velmor/ModelData_ReadOptions.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32)
#define VELMOR_READER_ENTRY extern "C" __declspec(dllexport)
#else
#define VELMOR_READER_ENTRY extern "C" __attribute__((visibility("default")))
#endif

namespace velmor::internal {

/// The file being read, spelled for each consumer. The importer has checked
/// that it is a regular file it can open.
struct ImportFile {
    explicit ImportFile(const Base_UTF16String& name);

    /// For C++ streams and std::filesystem: exactly the name's bytes.
    std::filesystem::path path;
    /// For OCCT's char* file functions.
    OcctFileName occtName;
    /// Name of a part read from a single-shape file: the file name's stem,
    /// bytes that are not UTF-8 shown as \xHH.
    Base_UTF16String stemName;
};

/// Roots read from a file, or the reason they could not be.
struct ImportResult {
    std::vector<ModelData_SceneGraphElement> roots;
    /// Set on failure: what is wrong with the file, e.g. "malformed STEP
    /// file" (the importer makes the sentence that names the file).
    std::optional<std::string> error;
    /// Items of a file that was read which were left out, one line each.
    std::vector<std::string> warnings;

    static ImportResult Failure(std::string reason) {
        ImportResult result;
        result.error = std::move(reason);
        return result;
    }
};

/// The reader of one format. Lives as long as its module (the importer never
/// unloads one); called from any thread.
class FormatReader {
public:
    virtual ~FormatReader() = default;

    /// Reads file, with what options ask for besides the shapes. A file that
    /// cannot be used gives the reason, never an exception (allocation
    /// failures aside). Runs with OCCT's messenger and std::cout silenced.
    virtual ImportResult Read(const ImportFile& file,
                              const ModelData_ReadOptions& options) const = 0;

    /// True when the reader's translator shares process-wide state with
    /// other translators and is not re-entrant (OCCT's STEP and IGES): the
    /// importer then runs one such read at a time in the process.
    virtual bool UsesSharedTranslator() const { return false; }
};

/// What every entry of a reader module is: a function without arguments
/// that gives the module's reader of one format.
using FormatReaderEntry = const FormatReader* (*)();

} // namespace velmor::internal

#endif
