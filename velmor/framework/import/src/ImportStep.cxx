// The STEP reader module (libVelmorImportStep): OCCT's STEP translator.
#include "ImportModule.hxx"
#include "ImportXde.hxx"
#include "StepPreflight.hxx"

#include <IFSelect_ReturnStatus.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>

namespace velmor::internal {

namespace {
// parsed is set as soon as ReadFile succeeds and before StepPreflight and Transfer, so a fault
// thrown by either is known to come after parsing, the case in which ImportXde tries again with
// fewer extras.
XdeRead ReadStep(const std::string& path, const XdeExtras& extras, Handle(TDocStd_Document) & doc,
                 bool& parsed, StepFacts& facts) {
    STEPCAFControl_Reader reader;
    // What the picture needs; skipping the rest saves time.
    reader.SetNameMode(true);
    reader.SetColorMode(extras.colors);
    reader.SetLayerMode(false);
    reader.SetPropsMode(false);
    reader.SetSHUOMode(false);
    // GD&T and saved views both follow extras.pmi, so an attempt without PMI turns off both.
    reader.SetGDTMode(extras.pmi);
    reader.SetMatMode(false);
    reader.SetViewMode(extras.pmi);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
        return XdeRead::Malformed;
    }
    parsed = true;
    // The facts are taken from the parsed model before Transfer, whose translation loses them.
    facts = StepPreflight(reader.Reader().Model(), extras.colors, extras.pmi);
    return reader.Transfer(doc) ? XdeRead::Done : XdeRead::NoShape;
}

ImportResult ImportStep(ImportFormat format, const ImportFile& file) {
    return ImportXde(format, file, &ReadStep);
}
} // namespace

} // namespace velmor::internal

// The entry is exported unmangled so the loader can find it by theImportModuleEntryName; the
// static entry lives as long as the module.
VELMOR_IMPORT_MODULE_ENTRY const velmor::internal::ImportModuleEntry* VelmorImportModule() {
    static const velmor::internal::ImportModuleEntry theEntry{&velmor::internal::ImportStep};
    return &theEntry;
}
