// One function per file family; each turns a readable file into model roots.
#ifndef VELMOR_IMPORT_IMPORTERS_HXX
#define VELMOR_IMPORT_IMPORTERS_HXX

#include "ImportFormat.hxx"

#include <velmor/ModelData_SceneGraphElement.hxx>

#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// Roots read from a file, or the reason they could not be.
struct ImportResult {
    std::vector<ModelData_SceneGraphElement> roots;
    /// Set on failure: what is wrong with the file, e.g. "malformed STEP file".
    std::optional<std::string> error;
};

/// STEP or IGES through an XDE document (assembly structure and names).
ImportResult ImportXde(ImportFormat format, const std::string& path);
/// OCCT's native B-rep format.
ImportResult ImportBRep(const std::string& path);
/// ASCII or binary STL as a poly representation.
ImportResult ImportStl(const std::string& path);

/// Name of a part read from a single-shape file: the file name's stem.
std::string PartNameOfPath(const std::string& path);

} // namespace velmor::internal

#endif
