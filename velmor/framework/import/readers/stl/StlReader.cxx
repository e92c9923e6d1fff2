// The STL reader module (libVelmorImportStl): ASCII or binary STL as a
// poly representation.
#include "FormatReader.hxx"

#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>

#include <Message_ProgressRange.hxx>
#include <RWStl_Reader.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <Standard_ReadLineBuffer.hxx>

#include <cmath>
#include <cstdint>
#include <fstream>

namespace velmor::internal {

namespace {
/// Collects the facets straight into a triangle set (OCCT merges equal
/// points) and notes what makes the mesh unusable.
class StlMeshReader : public RWStl_Reader {
public:
    Standard_Integer AddNode(const gp_XYZ& point) override {
        if (!std::isfinite(point.X()) || !std::isfinite(point.Y()) || !std::isfinite(point.Z())) {
            myHasNonFinitePoint = true;
        }
        myPoints.emplace_back(point.X(), point.Y(), point.Z());
        return static_cast<Standard_Integer>(myPoints.size() - 1);
    }

    void AddTriangle(Standard_Integer a, Standard_Integer b, Standard_Integer c) override {
        myTriangles.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                               static_cast<std::uint32_t>(c)});
    }

    bool HasNonFinitePoint() const { return myHasNonFinitePoint; }
    bool HasTriangles() const { return !myTriangles.empty(); }
    /// The mesh without normals, so facets are shaded flat.
    ModelData_PolyTriangleSet Take() {
        return ModelData_PolyTriangleSet(std::move(myPoints), std::move(myTriangles));
    }

private:
    std::vector<ModelData_Point> myPoints;
    std::vector<ModelData_PolyTriangleSet::Triangle> myTriangles;
    bool myHasNonFinitePoint = false;
};

constexpr std::streamoff theBinaryHeaderBytes = 84;
constexpr std::streamoff theBinaryFacetBytes = 50;

/// A binary block whose header announces more facets than the file holds
/// (random bytes, a truncated file): OCCT would read some of it as facets.
std::optional<std::string> CheckBinaryBlock(std::istream& stream, std::streamoff end) {
    const std::streampos start = stream.tellg();
    char header[theBinaryHeaderBytes];
    if (!stream.read(header, sizeof header)) {
        return std::string("malformed STL file: the binary header is cut short");
    }
    stream.seekg(start);
    const auto* countBytes = reinterpret_cast<const unsigned char*>(header + 80);
    const std::uint64_t announced =
        std::uint64_t(countBytes[0]) | (std::uint64_t(countBytes[1]) << 8) |
        (std::uint64_t(countBytes[2]) << 16) | (std::uint64_t(countBytes[3]) << 24);
    const std::streamoff room =
        (end - static_cast<std::streamoff>(start) - theBinaryHeaderBytes) / theBinaryFacetBytes;
    if (announced > static_cast<std::uint64_t>(room)) {
        return "malformed STL file: its header announces " + std::to_string(announced) +
               " triangles, but the file holds at most " + std::to_string(room);
    }
    return std::nullopt;
}

/// Reads every solid of the file (a file may hold several, one after
/// another); an error text when the file is unusable.
std::optional<std::string> ReadSolids(std::istream& stream, StlMeshReader& reader) {
    stream.seekg(0, std::ios::end);
    const std::streamoff end = stream.tellg();
    stream.seekg(0, std::ios::beg);
    // As OCCT decides: a binary file has room for at least one facet, and
    // probing a shorter file could leave the stream failed at its end.
    const bool isAscii =
        end < theBinaryHeaderBytes + theBinaryFacetBytes || reader.IsAscii(stream, true);
    Standard_ReadLineBuffer buffer(4096);
    bool read = true;
    while (read && stream.good()) {
        if (!isAscii) {
            if (std::optional<std::string> problem = CheckBinaryBlock(stream, end)) {
                return problem;
            }
        }
        read = isAscii ? reader.ReadAscii(stream, buffer, end, Message_ProgressRange())
                       : reader.ReadBinary(stream, Message_ProgressRange());
        stream >> std::ws;
        // Bytes after a binary block that cannot hold another one are padding.
        if (!isAscii && stream.good() &&
            end - static_cast<std::streamoff>(stream.tellg()) <
                theBinaryHeaderBytes + theBinaryFacetBytes) {
            break;
        }
    }
    if (!read || !reader.HasTriangles()) {
        // OCCT's reader gives up alike on broken files and files without
        // facets, so one text covers both.
        return std::string("no triangles could be read from the STL file");
    }
    if (reader.HasNonFinitePoint()) {
        return std::string("malformed STL file: a vertex coordinate is not a finite number");
    }
    return std::nullopt;
}

ImportResult ReadStl(const ImportFile& file) {
    ImportResult result;
    std::ifstream stream(file.path, std::ios::binary);
    Handle(StlMeshReader) reader = new StlMeshReader();
    try {
        // A fault jumps back here and skips the destructors of what the block
        // made after this point: RAII that must run lives outside the block.
        OCC_CATCH_SIGNALS
        result.error = ReadSolids(stream, *reader);
    } catch (const Standard_Failure&) {
        result.error = "no triangles could be read from the STL file";
    }
    if (result.error) {
        return result;
    }
    ModelData_Part part{file.stemName};
    part.SetPolyRepresentation(ModelData_RM_FinePoly, ModelData_PolyRepresentation(reader->Take()));
    result.roots.push_back(part);
    return result;
}

/// STL files carry no colours or PMI: the options change nothing.
class StlReader final : public FormatReader {
public:
    ImportResult Read(const ImportFile& file, const ModelData_ReadOptions&) const override {
        return ReadStl(file);
    }
};
} // namespace

} // namespace velmor::internal

VELMOR_READER_ENTRY const velmor::internal::FormatReader* VelmorImport_StlReader() {
    static const velmor::internal::StlReader theReader;
    return &theReader;
}
