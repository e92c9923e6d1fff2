// The glTF and OBJ reader module (libVelmorImportMesh): OCCT's mesh readers.
#include "ImportModule.hxx"
#include "QuietMessenger.hxx"
#include "XdeModelBuilder.hxx"

#include <Message_ProgressRange.hxx>
#include <RWGltf_CafReader.hxx>
#include <RWMesh_CoordinateSystem.hxx>
#include <RWObj_CafReader.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TDocStd_Document.hxx>

namespace velmor::internal {

namespace {
/// The reader for the format, set up for a CAD picture: millimetres, and
/// glTF's +Y up turned into the +Z up of CAD models.
Handle(RWMesh_CafReader) MakeReader(ImportFormat format) {
    if (format == ImportFormat::Gltf) {
        Handle(RWGltf_CafReader) reader = new RWGltf_CafReader();
        reader->SetSystemCoordinateSystem(RWMesh_CoordinateSystem_Zup);
        reader->SetSystemLengthUnit(0.001);
        return reader;
    }
    // OBJ files name no axes or unit: they keep theirs.
    return new RWObj_CafReader();
}
} // namespace

ImportResult ImportMeshDocument(ImportFormat format, const ImportFile& file) {
    ImportResult result;
    QuietMessenger quiet;
    const Handle(RWMesh_CafReader) reader = MakeReader(format);
    try {
        // A fault jumps back here and skips the destructors of what the block
        // made after this point: RAII that must run lives outside the block.
        OCC_CATCH_SIGNALS
        Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
        reader->SetDocument(doc);
        if (!reader->Perform(TCollection_AsciiString(file.occtName.Get().c_str()),
                             Message_ProgressRange())) {
            result.error = std::string("malformed ") + FormatName(format) + " file";
        } else {
            XdeModelBuilder builder(doc);
            result.roots = builder.Roots();
            result.warnings = builder.Warnings();
            if (result.roots.empty()) {
                result.error = "no geometry in the file";
            }
        }
    } catch (const Standard_Failure&) {
        result.roots.clear();
        result.error = std::string("malformed ") + FormatName(format) + " file";
    }
    return result;
}

} // namespace velmor::internal

VELMOR_IMPORT_MODULE_ENTRY const velmor::internal::ImportModuleEntry* VelmorImportModule() {
    static const velmor::internal::ImportModuleEntry theEntry{
        &velmor::internal::ImportMeshDocument};
    return &theEntry;
}
