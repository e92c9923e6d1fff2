// The IGES reader module (libVelmorImportIges): OCCT's IGES translator.
#include "ImportModule.hxx"
#include "ImportXde.hxx"

#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <Interface_InterfaceModel.hxx>

namespace velmor::internal {

namespace {
XdeRead ReadIges(const std::string& path, const XdeExtras& extras, Handle(TDocStd_Document) & doc,
                 bool& parsed, StepFacts& /*facts*/) {
    IGESCAFControl_Reader reader;
    reader.SetNameMode(true);
    reader.SetColorMode(extras.colors);
    reader.SetLayerMode(false);
    // The IGES parser accepts text without any entity; that is no IGES file.
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.Model().IsNull() ||
        reader.Model()->NbEntities() == 0) {
        return XdeRead::Malformed;
    }
    parsed = true;
    return reader.Transfer(doc) ? XdeRead::Done : XdeRead::NoShape;
}

ImportResult ImportIges(ImportFormat format, const ImportFile& file) {
    return ImportXde(format, file, &ReadIges);
}
} // namespace

} // namespace velmor::internal

VELMOR_IMPORT_MODULE_ENTRY const velmor::internal::ImportModuleEntry* VelmorImportModule() {
    static const velmor::internal::ImportModuleEntry theEntry{&velmor::internal::ImportIges};
    return &theEntry;
}
