// The STEP reader module (libVelmorImportStep): OCCT's STEP translator, with
// the steps only STEP files need: the nesting scan before parsing, the
// pre-check of the parsed file, the ladder of extras, and the saved views.
#include "StepNesting.hxx"
#include "StepPreflight.hxx"
#include "StepStyles.hxx"
#include "StepViewPlacement.hxx"
#include "XdeDocument.hxx"
#include "XdePmi.hxx"

#include <BRepBndLib.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

namespace velmor::internal {

namespace {
constexpr const char* theFormat = "STEP";

/// The box of the document's shapes as they are placed; void when it has
/// none with geometry.
Bnd_Box BoxOf(const XCAFDoc_ShapeTool& shapes) {
    Bnd_Box box;
    TDF_LabelSequence roots;
    shapes.GetFreeShapes(roots);
    for (TDF_LabelSequence::Iterator root(roots); root.More(); root.Next()) {
        BRepBndLib::Add(XCAFDoc_ShapeTool::GetShape(root.Value()), box, false);
    }
    return box;
}

/// Colours and PMI are extras: when OCCT's translator faults on them, the
/// shapes are read again without them, PMI first.
std::vector<XdeAttempt> LadderFor(const ModelData_ReadOptions& options) {
    std::vector<XdeAttempt> ladder{{{options.colors, options.pmi}, nullptr}};
    if (options.pmi) {
        ladder.push_back({{options.colors, false}, "its PMI and saved views"});
    }
    if (options.colors) {
        ladder.push_back(
            {{false, false}, options.pmi ? "its colours, PMI and saved views" : "its colours"});
    }
    return ladder;
}

ImportResult ReadOnce(const ImportFile& file, const XdeExtras& extras, bool& parsed) {
    STEPCAFControl_Reader reader;
    // What the picture needs; skipping the rest saves time.
    reader.SetNameMode(true);
    reader.SetColorMode(extras.colors);
    reader.SetLayerMode(false);
    reader.SetPropsMode(false);
    reader.SetSHUOMode(false);
    reader.SetGDTMode(extras.pmi);
    reader.SetMatMode(false);
    reader.SetViewMode(extras.pmi);
    if (reader.ReadFile(file.occtName.Get().c_str()) != IFSelect_RetDone) {
        return ImportResult::Failure(MalformedText(theFormat));
    }
    parsed = true;
    const StepFacts facts = StepPreflight(reader.Reader().Model(), extras.colors, extras.pmi);
    StepStyles styles;
    if (extras.colors) {
        styles.Take(reader.Reader().Model());
    }
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    if (!reader.Transfer(doc)) {
        return ImportResult::Failure("no shape could be translated from the STEP file");
    }
    const Handle(Transfer_TransientProcess) process =
        reader.Reader().WS()->TransferReader()->TransientProcess();
    const ShapeColours colours = styles.Resolve(process);
    ImportResult result = RootsOfDocument(doc, theFormat, extras.colors, &colours);
    result.warnings.insert(result.warnings.begin(), facts.warnings.begin(), facts.warnings.end());
    if (!result.error && extras.pmi) {
        const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
        const auto placements = [&](std::size_t view) {
            return PlacementsOfView(view < facts.viewModels.size() ? facts.viewModels[view]
                                                                   : nullptr,
                                    reader.Reader().Model(), process, shapes);
        };
        const ModelData_PMITable table =
            ReadSavedViews(doc, facts, placements, BoxOf(*shapes), result.warnings);
        if (!table.IsNull()) {
            result.roots.front().SetPMI(table);
        }
    }
    return result;
}

class StepReader final : public FormatReader {
public:
    ImportResult Read(const ImportFile& file, const ModelData_ReadOptions& options) const override {
        if (std::optional<std::string> problem = CheckStepNesting(file.path)) {
            return ImportResult::Failure(*problem);
        }
        return ReadWithFallbacks(theFormat, LadderFor(options),
                                 [&file](const XdeExtras& extras, bool& parsed) {
                                     return ReadOnce(file, extras, parsed);
                                 });
    }

    bool UsesSharedTranslator() const override { return true; }
};
} // namespace

} // namespace velmor::internal

VELMOR_READER_ENTRY const velmor::internal::FormatReader* VelmorImport_StepReader() {
    static const velmor::internal::StepReader theReader;
    return &theReader;
}
