/*
 * Maps a file path to an import format by lowercasing its extension and matching it against a
 * fixed table. The file also gives the format names and the list of accepted extensions used in
 * messages.
 */
#include "ImportFormat.hxx"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace velmor::internal {

namespace {
struct ExtensionRow {
    const char* extension;
    ImportFormat format;
};

constexpr ExtensionRow ExtensionTable[] = {
    {".step", ImportFormat::Step}, {".stp", ImportFormat::Step},  {".iges", ImportFormat::Iges},
    {".igs", ImportFormat::Iges},  {".brep", ImportFormat::BRep}, {".rle", ImportFormat::BRep},
    {".stl", ImportFormat::Stl},
};
} // namespace

std::string ExtensionOfPath(const std::string& path) {
    // u8path reads the bytes as UTF-8. The extension keeps its dot and comes only from the last
    // dot of the file name: "a.tar.STEP" gives ".STEP", while a file named just ".stl" has no
    // extension.
    return std::filesystem::u8path(path).extension().string();
}

ImportFormat FormatOfPath(const std::string& path) {
    std::string extension = ExtensionOfPath(path);
    // Casting to unsigned char keeps the bytes of UTF-8 names within tolower's valid range.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The scan stops at the first matching row, and an extension not in the table falls through to
    // Unknown.
    for (const ExtensionRow& row : ExtensionTable) {
        if (extension == row.extension) {
            return row.format;
        }
    }
    return ImportFormat::Unknown;
}

const char* FormatName(ImportFormat format) {
    switch (format) {
    case ImportFormat::Step:
        return "STEP";
    case ImportFormat::Iges:
        return "IGES";
    case ImportFormat::BRep:
        return "BREP";
    case ImportFormat::Stl:
        return "STL";
    case ImportFormat::Unknown:
        break;
    }
    // Unknown, and any value not listed above, is named "unknown".
    return "unknown";
}

const char* SupportedExtensionsText() {
    // This literal must list the same extensions as ExtensionTable, in the same order.
    return ".step, .stp, .iges, .igs, .brep, .rle, .stl";
}

} // namespace velmor::internal
