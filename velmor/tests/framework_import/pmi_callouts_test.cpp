// Saved-view annotations that OCCT's translation leaves without presentation
// are read from the STEP file itself, in their style's colour; annotations
// follow the placements of the part they belong to, and annotation geometry
// absurdly far from the model is left out with a warning.
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_PMICamera.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>
#include <velmor/ModelData_PMISavedView.hxx>
#include <velmor/ModelData_PMITable.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDimTolObjects_DimensionObject.hxx>
#include <XCAFDoc_DimTolTool.hxx>
#include <XCAFDoc_Dimension.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFDoc_ViewTool.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace velmor;

namespace {

namespace fs = std::filesystem;

// The folder comes from the VELMOR_IMPORT_TEST_DATA compile definition.
const std::string theFixture = std::string(VELMOR_IMPORT_TEST_DATA) + "/pmi-tessellated.step";

/// A file of the test's own, removed with the object.
struct TestFile {
    // The process id in the name keeps test processes running at the same time from writing the
    // same temporary file.
    explicit TestFile(const std::string& name, const std::string& content)
        : path(fs::temp_directory_path() /
               ("velmor-callouts-" + std::to_string(::getpid()) + "-" + name)) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before anything reads it.
        std::ofstream(path, std::ios::binary) << content;
    }
    // Removal in the destructor also runs when an assertion ends the test early.
    ~TestFile() { fs::remove(path); }
    fs::path path;
};

// The whole file as bytes; when the file cannot be opened, the iterator starts at its end and the
// string is empty.
std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The model's saved views, in order (none when it has no PMI table).
std::vector<ModelData_PMISavedView> ViewsOf(const ModelData_Model& model) {
    // Roots without a PMI table are passed over, and the views of several roots are joined in root
    // order.
    std::vector<ModelData_PMISavedView> views;
    for (const ModelData_SceneGraphElement& root : model.Roots()) {
        if (root.PMI().IsNull()) {
            continue;
        }
        ModelData_PMITable::SavedViewIterator it(root.PMI());
        while (it.HasNext()) {
            views.push_back(it.Next());
        }
    }
    return views;
}

std::vector<ModelData_PMIGraphicalElement> ElementsOf(const ModelData_PMISavedView& view) {
    std::vector<ModelData_PMIGraphicalElement> elements;
    ModelData_PMISavedView::GraphicalElementIterator it(view);
    while (it.HasNext()) {
        elements.push_back(it.Next());
    }
    return elements;
}

/// Reads path, expecting success; the warnings logged on the way.
std::vector<std::string> Read(const fs::path& path, ModelData_Model& model) {
    // EXPECT rather than ASSERT, so the caller still gets the warnings of a failed read.
    ModelData_ModelReader reader;
    // The capture lives through the read, and every record's message is kept whatever its level.
    Base_LoggerCapture capture;
    EXPECT_TRUE(reader.Read(Base_UTF16String(path.string()), model)) << reader.ErrorText().ToUTF8();
    std::vector<std::string> warnings;
    for (const Base_LoggerRecord& record : capture.Records()) {
        warnings.push_back(record.message.ToUTF8());
    }
    return warnings;
}

void ExpectPoint(const ModelData_Point& p, double x, double y, double z) {
    EXPECT_NEAR(p.X(), x, 1e-9);
    EXPECT_NEAR(p.Y(), y, 1e-9);
    EXPECT_NEAR(p.Z(), z, 1e-9);
}

// Reads the fixture through the OCCT translator alone, with GD&T and view modes on, to show that
// the file is the case the reader has to handle itself.
TEST(PmiCallouts, TheFixtureIsOneWhoseCalloutsOcctLeavesUnlinked) {
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    STEPCAFControl_Reader reader;
    reader.SetGDTMode(true);
    reader.SetViewMode(true);
    // The translator prints to standard output; the capture is dropped to keep the test's output
    // to its results.
    testing::internal::CaptureStdout();
    ASSERT_EQ(reader.ReadFile(theFixture.c_str()), IFSelect_RetDone);
    ASSERT_TRUE(reader.Transfer(doc));
    testing::internal::GetCapturedStdout();
    // The view and the two dimensions are there, but the view shows
    // nothing and neither dimension has a presentation.
    TDF_LabelSequence views;
    const Handle(XCAFDoc_ViewTool) viewTool = XCAFDoc_DocumentTool::ViewTool(doc->Main());
    viewTool->GetViewLabels(views);
    ASSERT_EQ(views.Length(), 1);
    TDF_LabelSequence shown;
    // Fills shown with the annotations the view refers to; none are expected here.
    viewTool->GetRefGDTLabel(views.First(), shown);
    EXPECT_EQ(shown.Length(), 0);
    TDF_LabelSequence dimensions;
    XCAFDoc_DocumentTool::DimTolTool(doc->Main())->GetDimensionLabels(dimensions);
    int withoutPresentation = 0;
    for (TDF_LabelSequence::Iterator it(dimensions); it.More(); it.Next()) {
        Handle(XCAFDoc_Dimension) dimension;
        ASSERT_TRUE(it.Value().FindAttribute(XCAFDoc_Dimension::GetID(), dimension));
        // Counts the dimensions whose object has a null presentation; both dimensions are expected
        // to lack one.
        withoutPresentation += dimension->GetObject()->GetPresentation().IsNull() ? 1 : 0;
    }
    EXPECT_EQ(withoutPresentation, 2);
}

TEST(PmiCallouts, UnlinkedTessellatedCalloutsBecomeTheViewsElementsInTheirColours) {
    ModelData_Model model;
    const std::vector<std::string> warnings = Read(theFixture, model);
    // The streamed message is evaluated only when the expectation fails, that is, when warnings is
    // not empty, so front() always has an element.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const std::vector<ModelData_PMISavedView> views = ViewsOf(model);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_FALSE(views.front().Camera().IsNull());
    const std::vector<ModelData_PMIGraphicalElement> elements = ElementsOf(views.front());
    ASSERT_EQ(elements.size(), 2u);

    // Seen from -Y, the length of 40 runs along X at z 14 in blue, and the height of 10 runs up Z
    // at x 44 in red.
    const struct {
        const char* name;
        ModelData_Color colour;
        double from[3];
        double to[3];
    } expected[] = {
        {"length 40", ModelData_Color(0, 0, 1), {0, -1, 14}, {40, -1, 14}},
        {"height 10", ModelData_Color(1, 0, 0), {44, -1, 0}, {44, -1, 10}},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(elements[i].Name().ToUTF8(), expected[i].name);
        EXPECT_EQ(elements[i].Color(), expected[i].colour);
        // The dimension line and its two extension lines.
        ASSERT_EQ(elements[i].NumberOfPolylines(), 3u);
        // Polyline 0 is the dimension line; only its two ends are checked, not the extension
        // lines.
        const ModelData_PMIGraphicalElement::Polyline& line = elements[i].PolylineAt(0);
        ASSERT_EQ(line.size(), 2u);
        ExpectPoint(line[0], expected[i].from[0], expected[i].from[1], expected[i].from[2]);
        ExpectPoint(line[1], expected[i].to[0], expected[i].to[1], expected[i].to[2]);
    }
}

TEST(PmiCallouts, ReadingWithoutPmiReadsNoView) {
    ModelData_Model model;
    ModelData_ModelReader reader;
    ModelData_ReadOptions options;
    // With PMI reading turned off, the same file is expected to give no saved view at all.
    options.pmi = false;
    ASSERT_TRUE(reader.Read(Base_UTF16String(theFixture), model, options));
    EXPECT_TRUE(ViewsOf(model).empty());
}

TEST(PmiCallouts, AnnotationGeometryFarFromTheModelIsLeftOutWithAWarning) {
    // The block is 45 mm across; one end of the height's line lies a
    // kilometre away.
    std::string content = TextOf(theFixture);
    // The block is 45 across, so 100 times its size is 4500, and x = 1000000 lies far beyond that;
    // the replace relies on this exact point text being in the fixture.
    const std::string near = "(41.,-1.,10.)";
    content.replace(content.find(near), near.size(), "(1000000.,-1.,10.)");
    const TestFile file("far.step", content);
    ModelData_Model model;
    const std::vector<std::string> warnings = Read(file.path, model);
    // Exactly one warning, naming the file in quotes, the annotation and its view.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.front(), "\"" + file.path.string() +
                                    "\": annotation \"height 10\" of saved view \"Front view\" "
                                    "lies more than 100 times the model's size away from it and "
                                    "is skipped");
    const std::vector<ModelData_PMISavedView> views = ViewsOf(model);
    ASSERT_EQ(views.size(), 1u);
    const std::vector<ModelData_PMIGraphicalElement> elements = ElementsOf(views.front());
    // Only the length annotation remains; the height's line is left out as a whole.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements.front().Name().ToUTF8(), "length 40");
}

/// An assembly written by OCCT: the block placed at each of xs along X,
/// with a saved view in the block's own coordinates (camera in front of
/// it, one tessellated callout) added to the file by hand.
std::string AssemblyWithViewOfThePart(const std::vector<double>& xs) {
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    // The box spans 40 in X, 20 in Y and 10 in Z from the origin, and is added as a plain shape,
    // not as an assembly.
    const TDF_Label block = shapes->AddShape(BRepPrimAPI_MakeBox(40, 20, 10).Shape(), false);
    TDataStd_Name::Set(block, "Block");
    const TDF_Label assembly = shapes->NewShape();
    TDataStd_Name::Set(assembly, "Assembly");
    // Each x adds one component of the assembly: the block translated by x along X.
    for (double x : xs) {
        gp_Trsf move;
        move.SetTranslation(gp_Vec(x, 0, 0));
        shapes->AddComponent(assembly, block, TopLoc_Location(move));
    }
    shapes->UpdateAssemblies();
    const fs::path written =
        fs::temp_directory_path() / ("velmor-callouts-" + std::to_string(::getpid()) + ".step");
    STEPCAFControl_Writer writer;
    // The writer prints to standard output; the capture is dropped.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(writer.Transfer(doc, STEPControl_AsIs));
    EXPECT_EQ(writer.Write(written.string().c_str()), IFSelect_RetDone);
    testing::internal::GetCapturedStdout();
    // Only the text is needed, so the written file is removed right away.
    std::string text = TextOf(written.string());
    fs::remove(written);
    // The block's B-rep shape representation names its context last (found
    // without <regex>, whose std::function GCC's sanitizer build warns about).
    std::string context = "#1";
    // Finds the entity, then the first ");" after it, which closes its argument list.
    const std::size_t brep = text.find("ADVANCED_BREP_SHAPE_REPRESENTATION(");
    const std::size_t close = brep == std::string::npos ? brep : text.find(");", brep);
    EXPECT_NE(close, std::string::npos) << "no B-rep shape representation in the written file";
    if (close != std::string::npos) {
        // The last ",#" before the close starts the last argument; hash + 1 skips the comma, so
        // "...,#42);" gives "#42". Without a match, "#1" stays and the EXPECT above records the
        // failure.
        const std::size_t hash = text.rfind(",#", close);
        context = text.substr(hash + 1, close - hash - 1);
    }
    // The draughting model names the block's context, so its camera and callout are in the block's
    // own coordinates: a camera at (20,-100,5) looking along +Y with a 60 by 30 window, and a blue
    // note from (0,-1,12) to (40,-1,12), its colour taken from curve style #9023.
    const std::string view = "#9000 = DRAUGHTING_MODEL('Front view',(#9001,#9020)," + context +
                             ");\n"
                             "#9001 = CAMERA_MODEL_D3('Front view',#9002,#9006);\n"
                             "#9002 = AXIS2_PLACEMENT_3D('',#9003,#9004,#9005);\n"
                             "#9003 = CARTESIAN_POINT('',(20.,-100.,5.));\n"
                             "#9004 = DIRECTION('',(0.,1.,0.));\n"
                             "#9005 = DIRECTION('',(-1.,0.,0.));\n"
                             "#9006 = VIEW_VOLUME(.PARALLEL.,#9003,100.,0.,.F.,0.,.F.,.F.,#9007);\n"
                             "#9007 = PLANAR_BOX('',60.,30.,#9008);\n"
                             "#9008 = AXIS2_PLACEMENT_2D('',#9009,$);\n"
                             "#9009 = CARTESIAN_POINT('',(0.,0.));\n"
                             "#9020 = DRAUGHTING_CALLOUT('note',(#9021));\n"
                             "#9021 = TESSELLATED_ANNOTATION_OCCURRENCE('note',(#9022),#9025);\n"
                             "#9022 = PRESENTATION_STYLE_ASSIGNMENT((#9023));\n"
                             "#9023 = CURVE_STYLE('',#9024,POSITIVE_LENGTH_MEASURE(0.5),#9028);\n"
                             "#9024 = DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');\n"
                             "#9025 = TESSELLATED_GEOMETRIC_SET('',(#9026));\n"
                             "#9026 = TESSELLATED_CURVE_SET('',#9027,((1,2)));\n"
                             "#9027 = COORDINATES_LIST('',2,((0.,-1.,12.),(40.,-1.,12.)));\n"
                             "#9028 = COLOUR_RGB('',0.,0.,1.);\n";
    const std::string end = "ENDSEC;\nEND-ISO";
    // rfind takes the last end of a data section, so the entities are added at the end of the
    // file's data.
    text.insert(text.rfind(end), view);
    return text;
}

struct PlacementRow {
    const char* name;
    // X offsets of the block's placements, one component per entry.
    std::vector<double> xs;
};

void PrintTo(const PlacementRow& row, std::ostream* os) {
    *os << row.name;
}

// One placement, and two placements 200 apart along X.
const PlacementRow thePlacementRows[] = {
    {"PartPlacedOnce", {100}},
    {"PartPlacedTwice", {100, 300}},
};

class PmiPlacement : public testing::TestWithParam<PlacementRow> {};

TEST_P(PmiPlacement, AnnotationsAndCameraFollowThePlacementsOfTheirPart) {
    const TestFile file(std::string(GetParam().name) + ".step",
                        AssemblyWithViewOfThePart(GetParam().xs));
    ModelData_Model model;
    Read(file.path, model);
    const std::vector<ModelData_PMISavedView> views = ViewsOf(model);
    ASSERT_EQ(views.size(), 1u);
    // The camera goes with the first placement.
    ASSERT_FALSE(views.front().Camera().IsNull());
    // The camera is placed once, with the first placement: x + 20, so for xs {100, 300} it sits at
    // (120,-100,5).
    ExpectPoint(views.front().Camera().Location(), GetParam().xs.front() + 20, -100, 5);
    // One copy of the note per placement of the block.
    const std::vector<ModelData_PMIGraphicalElement> elements = ElementsOf(views.front());
    // One note per placement, in the order of xs; for x = 300 the note runs from (300,-1,12) to
    // (340,-1,12).
    ASSERT_EQ(elements.size(), GetParam().xs.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elements[i].Name().ToUTF8(), "note");
        ASSERT_EQ(elements[i].NumberOfPolylines(), 1u);
        ExpectPoint(elements[i].PolylineAt(0).front(), GetParam().xs[i], -1, 12);
        ExpectPoint(elements[i].PolylineAt(0).back(), GetParam().xs[i] + 40, -1, 12);
    }
}

// Row names become test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PmiPlacement, testing::ValuesIn(thePlacementRows),
                         [](const testing::TestParamInfo<PlacementRow>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
