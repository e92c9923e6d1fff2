/*
 * Holds the fixed table of readable formats and the lookups over it. A format is found by matching
 * a lower-cased extension against each row in table order. The list of supported extensions is
 * built from the same order.
 */
#include "ReaderTable.hxx"

#include <velmor/Base_FileName.hxx>

#include <algorithm>
#include <cctype>

namespace velmor::internal {

const std::vector<ReaderRow>& ReaderTable() {
    // A new format is one row here and one module (see the README).
    static const std::vector<ReaderRow> theTable = {
        {"STEP", {".step", ".stp"}, "VelmorImportStep", "VelmorImport_StepReader"},
        {"IGES", {".iges", ".igs"}, "VelmorImportIges", "VelmorImport_IgesReader"},
        {"BREP", {".brep", ".rle"}, "VelmorImportBRep", "VelmorImport_BRepReader"},
        {"STL", {".stl"}, "VelmorImportStl", "VelmorImport_StlReader"},
        {"glTF", {".gltf", ".glb"}, "VelmorImportMesh", "VelmorImport_GltfReader"},
        {"OBJ", {".obj"}, "VelmorImportMesh", "VelmorImport_ObjReader"},
    };
    return theTable;
}

const ReaderRow* RowOfExtension(const std::string& extension) {
    std::string lower = extension;
    // Lowers ASCII letters only and leaves bytes of 0x80 and above alone, so multi-byte characters
    // are never changed by a locale's tolower. For example, ".STP" becomes ".stp" and matches the
    // STEP row.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    });
    for (const ReaderRow& row : ReaderTable()) {
        for (const char* known : row.extensions) {
            // The first matching row in table order wins.
            if (lower == known) {
                return &row;
            }
        }
    }
    return nullptr;
}

// std::filesystem gives only the last extension, so "part.step.gz" yields ".gz".
std::string ExtensionOfPath(const std::filesystem::path& path) {
    return Base_FileName::ToDisplayText(Base_FileName::FromPath(path.extension()));
}

std::string SupportedExtensionsText() {
    std::string text;
    for (const ReaderRow& row : ReaderTable()) {
        for (const char* extension : row.extensions) {
            // A separator goes before every extension except the first, giving ".step, .stp,
            // .iges, ...".
            text += text.empty() ? "" : ", ";
            text += extension;
        }
    }
    return text;
}

} // namespace velmor::internal
