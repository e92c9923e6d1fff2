// The IGES reader module (libVelmorImportIges): OCCT's IGES translator.
#include "IgesColourRule.hxx"
#include "XdeDocument.hxx"

#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <Interface_InterfaceModel.hxx>

namespace velmor::internal {

namespace {
constexpr const char* theFormat = "IGES";

ImportResult ReadOnce(const ImportFile& file, const XdeExtras& extras, bool& parsed) {
    IGESCAFControl_Reader reader;
    reader.SetNameMode(true);
    reader.SetColorMode(extras.colors);
    reader.SetLayerMode(false);
    // The IGES parser accepts text without any entity; that is no IGES file.
    if (reader.ReadFile(file.occtName.Get().c_str()) != IFSelect_RetDone ||
        reader.Model().IsNull() || reader.Model()->NbEntities() == 0) {
        return ImportResult::Failure(MalformedText(theFormat));
    }
    parsed = true;
    std::vector<std::string> colourWarnings;
    if (extras.colors) {
        ApplyColourRule(file.path, Handle(IGESData_IGESModel)::DownCast(reader.Model()),
                        colourWarnings);
    }
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    if (!reader.Transfer(doc)) {
        return ImportResult::Failure("no shape could be translated from the IGES file");
    }
    ImportResult result = RootsOfDocument(doc, theFormat, extras.colors);
    result.warnings.insert(result.warnings.begin(), colourWarnings.begin(), colourWarnings.end());
    return result;
}

class IgesReader final : public FormatReader {
public:
    ImportResult Read(const ImportFile& file, const ModelData_ReadOptions& options) const override {
        // Colours are the one extra: when OCCT's translator faults on them,
        // the shapes are read again without.
        std::vector<XdeAttempt> ladder{{{options.colors, false}, nullptr}};
        if (options.colors) {
            ladder.push_back({{false, false}, "its colours"});
        }
        return ReadWithFallbacks(theFormat, ladder, [&file](const XdeExtras& extras, bool& parsed) {
            return ReadOnce(file, extras, parsed);
        });
    }

    bool UsesSharedTranslator() const override { return true; }
};
} // namespace

} // namespace velmor::internal

VELMOR_READER_ENTRY const velmor::internal::FormatReader* VelmorImport_IgesReader() {
    static const velmor::internal::IgesReader theReader;
    return &theReader;
}
