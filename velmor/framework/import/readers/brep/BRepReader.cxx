// The BREP reader module (libVelmorImportBRep): OCCT's native B-rep format.
#include "BRepPart.hxx"
#include "FormatReader.hxx"
#include "NestingLimits.hxx"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include <filesystem>
#include <fstream>

namespace velmor::internal {

namespace {
/// True when the file starts like OCCT's B-rep text format: its topology
/// header within the first lines (a drawable-shape line may come first).
bool HasBRepHeader(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    for (int i = 0; i < 4 && std::getline(file, line); ++i) {
        if (line.rfind("CASCADE Topology V", 0) == 0) {
            return true;
        }
    }
    return false;
}

ImportResult ReadBRep(const ImportFile& file) {
    ImportResult result;
    TopoDS_Shape shape;
    bool read = false;
    if (!HasBRepHeader(file.path)) {
        result.error = "malformed BREP file";
        return result;
    }
    try {
        // A fault jumps back here and skips the destructors of what the block
        // made after this point: RAII that must run lives outside the block.
        OCC_CATCH_SIGNALS
        // OCCT's reader loops on a stream that failed (a damaged list end
        // is never read, so the list never ends): the first failed read
        // throws instead, and the file is malformed.
        std::ifstream stream(file.occtName.Get());
        stream.exceptions(std::ios::failbit | std::ios::badbit);
        BRep_Builder builder;
        BRepTools::Read(shape, stream, builder);
        read = true;
    } catch (const Standard_Failure&) {
        read = false;
    } catch (const std::ios_base::failure&) {
        read = false;
    }
    if (!read) {
        result.error = "malformed BREP file";
    } else if (HasTooDeepCompounds(shape)) {
        ReleaseIteratively(shape);
        result.error = "malformed BREP file: compounds nested more than " +
                       std::to_string(theMaxNesting) + " levels deep";
    } else if (!HasGeometry(shape)) {
        result.error = "no geometry in the file";
    } else {
        result.roots.push_back(MakeBRepPart(shape, file.stemName));
    }
    return result;
}

/// BREP files carry no colours or PMI: the options change nothing.
class BRepReader final : public FormatReader {
public:
    ImportResult Read(const ImportFile& file, const ModelData_ReadOptions&) const override {
        return ReadBRep(file);
    }
};
} // namespace

} // namespace velmor::internal

VELMOR_READER_ENTRY const velmor::internal::FormatReader* VelmorImport_BRepReader() {
    static const velmor::internal::BRepReader theReader;
    return &theReader;
}
