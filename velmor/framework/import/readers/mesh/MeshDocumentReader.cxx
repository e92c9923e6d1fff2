// The glTF and OBJ reader module (libVelmorImportMesh): OCCT's mesh readers,
// one entry per format.
#include "XdeDocument.hxx"

#include <Message_ProgressRange.hxx>
#include <RWGltf_CafReader.hxx>
#include <RWMesh_CoordinateSystem.hxx>
#include <RWObj_CafReader.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TDocStd_Document.hxx>

namespace velmor::internal {

namespace {
enum class MeshFormat { Gltf, Obj };

/// The reader for the format, set up for a CAD picture: millimetres, and
/// glTF's +Y up turned into the +Z up of CAD models.
Handle(RWMesh_CafReader) MakeReader(MeshFormat format) {
    if (format == MeshFormat::Gltf) {
        Handle(RWGltf_CafReader) reader = new RWGltf_CafReader();
        reader->SetSystemCoordinateSystem(RWMesh_CoordinateSystem_Zup);
        reader->SetSystemLengthUnit(0.001);
        return reader;
    }
    // OBJ files name no axes or unit: they keep theirs.
    return new RWObj_CafReader();
}

class MeshDocumentReader final : public FormatReader {
public:
    MeshDocumentReader(MeshFormat format, const char* name) : myFormat(format), myName(name) {}

    ImportResult Read(const ImportFile& file, const ModelData_ReadOptions& options) const override {
        ImportResult result;
        const Handle(RWMesh_CafReader) reader = MakeReader(myFormat);
        try {
            // A fault jumps back here and skips the destructors of what the
            // block made after this point: RAII that must run lives outside.
            OCC_CATCH_SIGNALS
            Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
            reader->SetDocument(doc);
            if (!reader->Perform(TCollection_AsciiString(file.occtName.Get().c_str()),
                                 Message_ProgressRange())) {
                result = ImportResult::Failure(MalformedText(myName));
            } else {
                result = RootsOfDocument(doc, myName, options.colors);
            }
        } catch (const Standard_Failure&) {
            result = ImportResult::Failure(MalformedText(myName));
        }
        return result;
    }

private:
    MeshFormat myFormat;
    const char* myName;
};
} // namespace

} // namespace velmor::internal

VELMOR_READER_ENTRY const velmor::internal::FormatReader* VelmorImport_GltfReader() {
    static const velmor::internal::MeshDocumentReader theReader(velmor::internal::MeshFormat::Gltf,
                                                                "glTF");
    return &theReader;
}

VELMOR_READER_ENTRY const velmor::internal::FormatReader* VelmorImport_ObjReader() {
    static const velmor::internal::MeshDocumentReader theReader(velmor::internal::MeshFormat::Obj,
                                                                "OBJ");
    return &theReader;
}
