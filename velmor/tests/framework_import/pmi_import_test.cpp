// Saved views and graphical PMI of a hand-made STEP AP242 file (a block, one
// saved view looking along +Y, one annotation polyline) reach the model; bad
// items in such files are skipped with one warning each while the model
// still imports.
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace velmor;

namespace {

namespace fs = std::filesystem;

// The folder comes from the VELMOR_IMPORT_TEST_DATA compile definition.
const std::string theFixture = std::string(VELMOR_IMPORT_TEST_DATA) + "/pmi-block.step";

std::string FixtureText() {
    std::ifstream in(theFixture, std::ios::binary);
    // The whole fixture as bytes, for rows that rewrite parts of it.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The fixture with `from` replaced by `to` (which must be there).
std::string FixtureWith(const std::string& from, const std::string& to) {
    std::string text = FixtureText();
    const std::size_t at = text.find(from);
    // Records a failure but still returns the unchanged text, so the test goes on and fails on
    // what follows as well.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

/// The only saved view of the model's only PMI table (null when none).
ModelData_PMISavedView OnlyView(const ModelData_Model& model) {
    // A null view unless the model has exactly one root carrying a PMI table.
    if (model.NumberOfRoots() != 1 || model.Roots().front().PMI().IsNull()) {
        return ModelData_PMISavedView();
    }
    const ModelData_PMITable table = model.Roots().front().PMI();
    // The table is expected to hold one saved view, and the first one is returned.
    EXPECT_EQ(table.NumberOfSavedViews(), 1u);
    return ModelData_PMITable::SavedViewIterator(table).Next();
}

void ExpectPoint(const ModelData_Point& p, double x, double y, double z) {
    EXPECT_NEAR(p.X(), x, 1e-9);
    EXPECT_NEAR(p.Y(), y, 1e-9);
    EXPECT_NEAR(p.Z(), z, 1e-9);
}

TEST(PmiImport, SavedViewCameraAndAnnotationReachTheModel) {
    ModelData_Model model;
    ModelData_ModelReader reader;
    ASSERT_TRUE(reader.Read(Base_UTF16String(theFixture), model)) << reader.ErrorText().ToUTF8();
    const ModelData_PMISavedView view = OnlyView(model);
    ASSERT_FALSE(view.IsNull());
    EXPECT_EQ(view.Name(), Base_UTF16String("Front view"));

    const ModelData_PMICamera camera = view.Camera();
    ASSERT_FALSE(camera.IsNull());
    // In front of the block's -Y side, centred on its 40 by 10 face: x 20 and z 5.
    ExpectPoint(camera.Location(), 20, -100, 5);
    // Looking along +Y from the projection point, the view plane 100 away.
    ExpectPoint(camera.TargetPoint(), 20, 0, 5);
    EXPECT_NEAR(camera.UpDirection().Z(), 1.0, 1e-9);
    EXPECT_EQ(camera.ProjectionType(), ModelData_PMIPT_Parallel);
    // The width and height of the view's window, 60 by 30.
    EXPECT_EQ(camera.ViewWindowWidth(), 60.0);
    EXPECT_EQ(camera.ViewWindowHeight(), 30.0);

    ASSERT_EQ(view.NumberOfGraphicalElements(), 1u);
    const ModelData_PMIGraphicalElement note =
        ModelData_PMISavedView::GraphicalElementIterator(view).Next();
    EXPECT_EQ(note.Name(), Base_UTF16String("Note 1"));
    // The colour of the annotation's curve style.
    EXPECT_EQ(note.Color(), ModelData_Color(0, 0, 1));
    ASSERT_EQ(note.NumberOfPolylines(), 1u);
    const ModelData_PMIGraphicalElement::Polyline& polyline = note.PolylineAt(0);
    ASSERT_EQ(polyline.size(), 3u);
    // Three points: a peak at z 20 between two ends at z 12, all at y = -1.
    ExpectPoint(polyline[0], 5, -1, 12);
    ExpectPoint(polyline[1], 20, -1, 20);
    ExpectPoint(polyline[2], 35, -1, 12);
}

TEST(PmiImport, TessellatedOutlinesOfACalloutBecomePolylines) {
    // A second annotation in the view: a callout holding a tessellated
    // outline (as text glyphs come), in the same blue curve style.
    std::string content =
        FixtureWith("#400 = DRAUGHTING_MODEL('Front view',(#401,#420),#165);",
                    "#400 = DRAUGHTING_MODEL('Front view',(#401,#420,#445),#165);");
    // Replacing end with the new entities followed by end inserts them at the end of the data
    // section; the occurrence reuses style #421 of the first note, so it is the same blue.
    const std::string end = "ENDSEC;\nEND-ISO";
    content.replace(
        content.find(end), end.size(),
        "#440 = TESSELLATED_ANNOTATION_OCCURRENCE('Text 1',(#421),#441);\n"
        "#441 = TESSELLATED_GEOMETRIC_SET('',(#442));\n"
        "#442 = TESSELLATED_CURVE_SET('',#443,((1,2,3,4,1)));\n"
        "#443 = COORDINATES_LIST('',4,((0.,-1.,25.),(10.,-1.,25.),(10.,-1.,30.),(0.,-1.,30.)));\n"
        "#444 = DRAUGHTING_MODEL_ITEM_ASSOCIATION('PMI representation to presentation link',"
        "'',#431,#400,#445);\n"
        "#445 = DRAUGHTING_CALLOUT('Text 1',(#440));\n" +
            end);
    const fs::path path =
        fs::temp_directory_path() / ("velmor-pmi-outline-" + std::to_string(::getpid()) + ".step");
    std::ofstream(path, std::ios::binary) << content;
    ModelData_Model model;
    ModelData_ModelReader reader;
    const bool read = reader.Read(Base_UTF16String(path.string()), model);
    // Removed before the assertion, so a failed read does not leave the file behind.
    fs::remove(path);
    ASSERT_TRUE(read) << reader.ErrorText().ToUTF8();

    const ModelData_PMISavedView view = OnlyView(model);
    ASSERT_EQ(view.NumberOfGraphicalElements(), 2u);
    ModelData_PMISavedView::GraphicalElementIterator elements(view);
    // Skips the first element, the original note; elements follow the order of the draughting
    // model's item list.
    elements.Next();
    const ModelData_PMIGraphicalElement outline = elements.Next();
    EXPECT_EQ(outline.Name(), Base_UTF16String("Text 1"));
    EXPECT_EQ(outline.Color(), ModelData_Color(0, 0, 1));
    // The closed outline's four sides.
    ASSERT_EQ(outline.NumberOfPolylines(), 4u);
    for (std::size_t i = 0; i < outline.NumberOfPolylines(); ++i) {
        for (const ModelData_Point& p : outline.PolylineAt(i)) {
            // The outline's corners all lie at y = -1 with z of 25 or 30, so every point must be
            // at y -1 and z 25 or above.
            EXPECT_NEAR(p.Y(), -1.0, 1e-9);
            EXPECT_GE(p.Z(), 25.0 - 1e-9);
        }
    }
}

/// Reads content written to path (removed again) and what the logger got.
void ReadStepText(const fs::path& path, const std::string& content, ModelData_Model& model,
                  std::vector<Base_LoggerRecord>& records) {
    std::ofstream(path, std::ios::binary) << content;
    ModelData_ModelReader reader;
    Base_LoggerCapture capture;
    const bool read = reader.Read(Base_UTF16String(path.string()), model);
    // Copied while the capture is still alive, since it stops collecting when it goes out of
    // scope.
    records = capture.Records();
    fs::remove(path);
    // An ASSERT in a void helper only ends the helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_TRUE(read) << reader.ErrorText().ToUTF8();
}

struct BadItemRow {
    const char* name;
    // The whole STEP text of the file to read.
    std::string content;
    /// The one warning expected, after the file's name.
    std::string warning;
    // Whether the view still has its camera, how many annotations it keeps, and whether the view
    // itself survives.
    bool keepsCamera;
    std::size_t annotations;
    bool keepsView;
};

// gtest prints the parameter through this operator, giving only the row's name.
std::ostream& operator<<(std::ostream& out, const BadItemRow& row) {
    return out << row.name;
}

// Up along (0,1,0), the same as the view direction of #404 in the fixture.
const std::string theUpParallel = "#405 = DIRECTION('',(0.,1.,0.));";
const std::string theCameraText = "the camera of saved view \"Front view\"";

std::vector<BadItemRow> BadItemRows() {
    // The fixture's own up direction line, which the camera rows replace.
    const std::string upLine = "#405 = DIRECTION('',(-1.,0.,0.));";
    // A colour for styled item #15 whose COLOUR_RGB holds a string where a number belongs; the
    // text ends with "ENDSEC;\nEND-ISO", so replacing that end keeps the file closed.
    const std::string colour =
        "#500 = STYLED_ITEM('color',(#501),#15);\n"
        "#501 = PRESENTATION_STYLE_ASSIGNMENT((#502));\n"
        "#502 = SURFACE_STYLE_USAGE(.BOTH.,#503);\n"
        "#503 = SURFACE_SIDE_STYLE('',(#504));\n"
        "#504 = SURFACE_STYLE_FILL_AREA(#505);\n"
        "#505 = FILL_AREA_STYLE('',(#506));\n"
        "#506 = FILL_AREA_STYLE_COLOUR('',#507);\n"
        "#507 = COLOUR_RGB('','red',0.,1.);\n"
        "#508 = MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(#500),#165);\n"
        "ENDSEC;\nEND-ISO";
    // 1.E400 does not fit a double, so the note cannot be placed. Camera rows keep the view and
    // its note but drop the camera; the annotation row keeps the camera and drops the note; the
    // colour row keeps everything.
    return {
        {"CameraUpParallelToTheViewDirection", FixtureWith(upLine, theUpParallel),
         theCameraText + " is skipped: its up direction is parallel to its view direction", false,
         1, true},
        {"CameraUpZero", FixtureWith(upLine, "#405 = DIRECTION('',(0.,0.,0.));"),
         theCameraText + " is skipped: its up direction is zero", false, 1, true},
        {"CameraViewDirectionZero",
         FixtureWith("#404 = DIRECTION('',(0.,1.,0.));", "#404 = DIRECTION('',(0.,0.,0.));"),
         theCameraText + " is skipped: its view direction is zero", false, 1, true},
        {"AnnotationThatCannotBePlaced", FixtureWith("(20.,-1.,20.)", "(20.,-1.,1.E400)"),
         "annotation \"Note 1\" of saved view \"Front view\" has geometry that cannot be placed "
         "and is skipped",
         true, 0, true},
        {"ColourThatIsNoNumber", FixtureWith("ENDSEC;\nEND-ISO", colour),
         "the colour of part \"Block 1\" is not a number and is skipped", true, 1, true},
    };
}

class PmiBadItem : public ::testing::TestWithParam<BadItemRow> {};

TEST_P(PmiBadItem, IsSkippedWithOneWarningAndTheModelStillImports) {
    // The row's name in the path keeps rows from sharing a file.
    const fs::path path = fs::temp_directory_path() / ("velmor-pmi-" + std::to_string(::getpid()) +
                                                       "-" + GetParam().name + ".step");
    ModelData_Model model;
    std::vector<Base_LoggerRecord> records;
    ASSERT_NO_FATAL_FAILURE(ReadStepText(path, GetParam().content, model, records));
    ASSERT_EQ(model.NumberOfRoots(), 1u);
    // The block's B-rep is expected to survive whatever item is dropped.
    EXPECT_FALSE(ModelData_Part::Cast(model.Roots().front()).BRepRepresentation().IsNull());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().level, Base_Logger::Warning);
    // The message is the file path in quotes, then ": ", then the row's own text.
    EXPECT_EQ(records.front().message.ToUTF8(), "\"" + path.string() + "\": " + GetParam().warning);

    const ModelData_PMISavedView view = OnlyView(model);
    ASSERT_EQ(view.IsNull(), !GetParam().keepsView);
    if (!view.IsNull()) {
        EXPECT_EQ(view.Camera().IsNull(), !GetParam().keepsCamera);
        EXPECT_EQ(view.NumberOfGraphicalElements(), GetParam().annotations);
    }
}

// BadItemRows() is called once, when the suite is instantiated.
INSTANTIATE_TEST_SUITE_P(Rows, PmiBadItem, ::testing::ValuesIn(BadItemRows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PmiImport, AViewLeftWithNothingIsSkippedWithOneWarning) {
    // The view's camera is unusable and it shows no annotation.
    std::string content = FixtureWith("#405 = DIRECTION('',(-1.,0.,0.));", theUpParallel);
    const std::string items = "#400 = DRAUGHTING_MODEL('Front view',(#401,#420),#165);";
    // Keeping only #401 drops #420 from the view, so it shows no annotation.
    content.replace(content.find(items), items.size(),
                    "#400 = DRAUGHTING_MODEL('Front view',(#401),#165);");
    const fs::path path =
        fs::temp_directory_path() / ("velmor-pmi-empty-" + std::to_string(::getpid()) + ".step");
    ModelData_Model model;
    std::vector<Base_LoggerRecord> records;
    ASSERT_NO_FATAL_FAILURE(ReadStepText(path, content, model, records));
    ASSERT_EQ(model.NumberOfRoots(), 1u);
    // With its only view dropped, the root is expected to carry no PMI table at all.
    EXPECT_TRUE(model.Roots().front().PMI().IsNull());
    ASSERT_EQ(records.size(), 1u);
    // One warning for the view, with the camera's reason folded into it in parentheses.
    EXPECT_EQ(records.front().message.ToUTF8(),
              "\"" + path.string() + "\": saved view \"Front view\" is empty (" + theCameraText +
                  " is unusable: its up direction is parallel to its view direction) and is "
                  "skipped");
}

} // namespace
