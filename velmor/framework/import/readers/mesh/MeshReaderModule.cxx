// The glTF and OBJ reader module (libVelmorImportMesh): readers of our own,
// one entry per format.
#include "GltfReader.hxx"
#include "ObjReader.hxx"

namespace velmor::internal {

namespace {
class GltfFormatReader final : public FormatReader {
public:
    ImportResult Read(const ImportFile& file, const ModelData_ReadOptions& options) const override {
        return ReadGltf(file, options);
    }
};

class ObjFormatReader final : public FormatReader {
public:
    ImportResult Read(const ImportFile& file, const ModelData_ReadOptions& options) const override {
        return ReadObj(file, options);
    }
};
} // namespace

} // namespace velmor::internal

VELMOR_READER_ENTRY const velmor::internal::FormatReader* VelmorImport_GltfReader() {
    static const velmor::internal::GltfFormatReader theReader;
    return &theReader;
}

VELMOR_READER_ENTRY const velmor::internal::FormatReader* VelmorImport_ObjReader() {
    static const velmor::internal::ObjFormatReader theReader;
    return &theReader;
}
