// One function per file family; each turns a readable file into model roots.
#ifndef VELMOR_IMPORT_IMPORTERS_HXX
#define VELMOR_IMPORT_IMPORTERS_HXX

#include "ImportFormat.hxx"
#include "OcctFileName.hxx"

#include <velmor/Base_UTF16String.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// The file being read, spelled for each consumer.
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
    /// Set on failure: what is wrong with the file, e.g. "malformed STEP file".
    std::optional<std::string> error;
    /// Items of a file that was read which were left out, one line each.
    std::vector<std::string> warnings;
};

/// OCCT's native B-rep format.
ImportResult ImportBRep(const ImportFile& file);
/// ASCII or binary STL as a poly representation.
ImportResult ImportStl(const ImportFile& file);
/// glTF (text or binary) or Wavefront OBJ through OCCT's mesh readers:
/// structure, names and colours as for STEP, parts with poly representations
/// (in the mesh reader module, libVelmorImportMesh).
ImportResult ImportMeshDocument(ImportFormat format, const ImportFile& file);
// STEP and IGES: ImportXde.hxx, in the modules libVelmorImportStep and
// libVelmorImportIges.

} // namespace velmor::internal

#endif
