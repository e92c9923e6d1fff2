#include "ImportXde.hxx"

#include "NestingLimits.hxx"
#include "QuietMessenger.hxx"
#include "TranslatorLock.hxx"
#include "XdeModelBuilder.hxx"
#include "XdePmi.hxx"

#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TDocStd_Document.hxx>

namespace velmor::internal {

namespace {
/// One attempt at the file with the given extras. parsed and threw tell
/// whether the file was parsed and whether OCCT failed after that; they
/// live in the caller, as this frame's own variables are not reliable
/// after a fault jumps back.
ImportResult ImportXdeWith(ImportFormat format, const ImportFile& file, XdeReadFunction readFile,
                           const XdeExtras& extras, bool& parsed, bool& threw) {
    ImportResult result;
    const std::string malformed = std::string("malformed ") + FormatName(format) + " file";
    try {
        // A fault jumps back here and skips the destructors of what the block
        // made after this point: RAII that must run lives outside the block.
        OCC_CATCH_SIGNALS
        Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
        StepFacts facts;
        const XdeRead read = readFile(file.occtName.Get(), extras, doc, parsed, facts);
        if (read == XdeRead::Malformed) {
            result.error = malformed;
        } else if (read == XdeRead::NoShape) {
            result.error = std::string("no shape could be translated from the ") +
                           FormatName(format) + " file";
        } else {
            XdeModelBuilder builder(doc);
            result.roots = builder.Roots();
            result.warnings = builder.Warnings();
            if (builder.IsTooDeep()) {
                result.roots.clear();
                result.error = malformed + ": assemblies nested more than " +
                               std::to_string(theMaxNesting) + " levels deep";
            } else if (result.roots.empty()) {
                result.error = "no geometry in the file";
            } else if (extras.pmi) {
                const ModelData_PMITable table = ReadSavedViews(
                    doc, facts.cameraDefects, facts.annotationColours, result.warnings);
                if (!table.IsNull()) {
                    result.roots.front().SetPMI(table);
                }
            }
        }
    } catch (const Standard_Failure&) {
        result.roots.clear();
        result.error = malformed;
        threw = true;
    }
    return result;
}
} // namespace

ImportResult ImportXde(ImportFormat format, const ImportFile& file, XdeReadFunction readFile) {
    if (format == ImportFormat::Step) {
        if (std::optional<std::string> problem = CheckStepNesting(file.path)) {
            ImportResult result;
            result.error = problem;
            return result;
        }
    }
    QuietMessenger quiet;
    const std::unique_lock<std::mutex> translatorLock = LockSharedTranslators();
    // Colours and PMI are extras: when OCCT's translator fails on them, the
    // shapes are read again without them rather than not at all.
    struct Attempt {
        XdeExtras extras;
        const char* leftOut;
    };
    const std::vector<Attempt> attempts =
        format == ImportFormat::Step
            ? std::vector<Attempt>{{{true, true}, nullptr},
                                   {{true, false}, "its PMI and saved views"},
                                   {{false, false}, "its colours, PMI and saved views"}}
            : std::vector<Attempt>{{{true, false}, nullptr}, {{false, false}, "its colours"}};
    ImportResult result;
    for (const Attempt& attempt : attempts) {
        bool parsed = false;
        bool threw = false;
        result = ImportXdeWith(format, file, readFile, attempt.extras, parsed, threw);
        if (!result.error && attempt.leftOut) {
            result.warnings.insert(result.warnings.begin(),
                                   std::string("OCCT's translator failed on the file's extras; it "
                                               "was read again without ") +
                                       attempt.leftOut);
        }
        if (!parsed || !threw) {
            break;
        }
    }
    return result;
}

} // namespace velmor::internal
