#include "Importers.hxx"
#include "NestingLimits.hxx"
#include "QuietMessenger.hxx"
#include "TranslatorLock.hxx"
#include "XdeModelBuilder.hxx"

#include <IGESCAFControl_Reader.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XSControl_WorkSession.hxx>

namespace velmor::internal {

namespace {
/// Reads the file into doc; an error text on failure.
std::optional<std::string> ReadStep(const std::string& path, Handle(TDocStd_Document) & doc) {
    STEPCAFControl_Reader reader;
    // Only structure, names and shapes are used: skipping the rest saves time.
    reader.SetNameMode(true);
    reader.SetColorMode(false);
    reader.SetLayerMode(false);
    reader.SetPropsMode(false);
    reader.SetSHUOMode(false);
    reader.SetGDTMode(false);
    reader.SetMatMode(false);
    reader.SetViewMode(false);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
        return std::string("malformed STEP file");
    }
    if (!reader.Transfer(doc)) {
        return std::string("no shape could be translated from the STEP file");
    }
    return std::nullopt;
}

std::optional<std::string> ReadIges(const std::string& path, Handle(TDocStd_Document) & doc) {
    IGESCAFControl_Reader reader;
    reader.SetNameMode(true);
    reader.SetColorMode(false);
    reader.SetLayerMode(false);
    // The IGES parser accepts text without any entity; that is no IGES file.
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.Model().IsNull() ||
        reader.Model()->NbEntities() == 0) {
        return std::string("malformed IGES file");
    }
    if (!reader.Transfer(doc)) {
        return std::string("no shape could be translated from the IGES file");
    }
    return std::nullopt;
}
} // namespace

ImportResult ImportXde(ImportFormat format, const ImportFile& file) {
    ImportResult result;
    if (format == ImportFormat::Step) {
        if ((result.error = CheckStepNesting(file.path))) {
            return result;
        }
    }
    QuietMessenger quiet;
    const std::unique_lock<std::mutex> translatorLock = LockSharedTranslators();
    try {
        // A fault jumps back here and skips the destructors of what the block
        // made after this point: RAII that must run lives outside the block.
        OCC_CATCH_SIGNALS
        Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
        result.error = format == ImportFormat::Step ? ReadStep(file.occtName.Get(), doc)
                                                    : ReadIges(file.occtName.Get(), doc);
        if (!result.error) {
            XdeModelBuilder builder(XCAFDoc_DocumentTool::ShapeTool(doc->Main()));
            result.roots = builder.Roots();
            if (builder.IsTooDeep()) {
                result.roots.clear();
                result.error = std::string("malformed ") + FormatName(format) +
                               " file: assemblies nested more than " +
                               std::to_string(theMaxNesting) + " levels deep";
            } else if (result.roots.empty()) {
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
