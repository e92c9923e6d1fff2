/*
 * Maps file extensions to import formats and formats to display names through one static table,
 * whose row order sets both the lookup order and the order of the extension list in messages.
 * Lookups walk the table linearly; an extension or format not in it gives Unknown or "unknown".
 */
#include "ImportFormat.hxx"

#include <velmor/Base_FileName.hxx>

#include <algorithm>
#include <cctype>

namespace velmor::internal {

const std::vector<ImportFormatRow>& ImportFormatTable() {
    // The function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe, so any thread may call this first.
    static const std::vector<ImportFormatRow> theTable = {
        {ImportFormat::Step, "STEP", {".step", ".stp"}},
        {ImportFormat::Iges, "IGES", {".iges", ".igs"}},
        {ImportFormat::BRep, "BREP", {".brep", ".rle"}},
        {ImportFormat::Stl, "STL", {".stl"}},
        {ImportFormat::Gltf, "glTF", {".gltf", ".glb"}},
        {ImportFormat::Obj, "OBJ", {".obj"}},
    };
    return theTable;
}

ImportFormat FormatOfExtension(const std::string& extension) {
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        // Only bytes below 0x80 go through std::tolower, so only ASCII letters change: ".STP"
        // becomes ".stp" and finds Step, while bytes of non-ASCII characters are compared
        // unchanged.
        return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    });
    for (const ImportFormatRow& row : ImportFormatTable()) {
        for (const char* known : row.extensions) {
            if (lower == known) {
                return row.format;
            }
        }
    }
    return ImportFormat::Unknown;
}

std::string ExtensionOfPath(const std::filesystem::path& path) {
    return Base_FileName::ToDisplayText(Base_FileName::FromPath(path.extension()));
}

const char* FormatName(ImportFormat format) {
    for (const ImportFormatRow& row : ImportFormatTable()) {
        if (row.format == format) {
            return row.name;
        }
    }
    return "unknown";
}

std::string SupportedExtensionsText() {
    std::string text;
    for (const ImportFormatRow& row : ImportFormatTable()) {
        for (const char* extension : row.extensions) {
            // The separator goes before every extension but the first, giving ".step, .stp, .iges,
            // ...".
            text += text.empty() ? "" : ", ";
            text += extension;
        }
    }
    return text;
}

} // namespace velmor::internal
