// The framework's one colour rule on the colours files give: a colour that
// is not a number is skipped, one outside 0..1 clamped, each with one
// warning, whatever the format.
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_Appearance.hxx>
#include <velmor/ModelData_Body.hxx>
#include <velmor/ModelData_BodyList.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <Quantity_Color.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

using namespace velmor;

namespace {

namespace fs = std::filesystem;

/// The block of the PMI fixture with its solid coloured by an RGB colour
/// whose parameters are `components` (as written in the file).
std::string StepWithColour(const std::string& components) {
    // The fixture is read whole in binary mode so the search below matches its bytes as written.
    std::ifstream in(std::string(VELMOR_IMPORT_TEST_DATA) + "/pmi-block.step", std::ios::binary);
    const std::string fixture((std::istreambuf_iterator<char>(in)), {});
    // The fixture is cut just after this line and the colour entities plus a new end of file are
    // appended, so the fixture must contain this exact line.
    const std::string blockEnd = "#170 = PRODUCT_RELATED_PRODUCT_CATEGORY('part',$,(#7));\n";
    // The entities chain from a styled item down to COLOUR_RGB #507, whose parameters are spliced
    // in verbatim, so text such as 'abc' reaches the reader unchanged.
    return fixture.substr(0, fixture.find(blockEnd) + blockEnd.size()) +
           "#500 = STYLED_ITEM('color',(#501),#15);\n"
           "#501 = PRESENTATION_STYLE_ASSIGNMENT((#502));\n"
           "#502 = SURFACE_STYLE_USAGE(.BOTH.,#503);\n"
           "#503 = SURFACE_SIDE_STYLE('',(#504));\n"
           "#504 = SURFACE_STYLE_FILL_AREA(#505);\n"
           "#505 = FILL_AREA_STYLE('',(#506));\n"
           "#506 = FILL_AREA_STYLE_COLOUR('',#507);\n"
           "#507 = COLOUR_RGB(''," +
           components +
           ");\n"
           "#508 = MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(#500),#165);\n"
           "ENDSEC;\nEND-ISO-10303-21;\n";
}

/// A box coloured by OCCT's IGES writer, its colour definition's red, green
/// and blue then replaced by `components` (as written in the file, percent).
std::string IgesWithColour(const std::string& components) {
    // Builds a box coloured (0.2, 0.4, 0.6), whose colour definition the loop below then edits.
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    const TDF_Label box = XCAFDoc_DocumentTool::ShapeTool(doc->Main())
                              ->AddShape(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), false);
    TDataStd_Name::Set(box, "Box");
    XCAFDoc_DocumentTool::ColorTool(doc->Main())
        ->SetColor(box, Quantity_Color(0.2, 0.4, 0.6, Quantity_TOC_sRGB), XCAFDoc_ColorSurf);
    const fs::path written =
        fs::temp_directory_path() / ("velmor-colour-rule-" + std::to_string(::getpid()) + ".igs");
    IGESCAFControl_Writer writer;
    // Colour mode makes the writer emit the colour definition that the loop below rewrites.
    writer.SetColorMode(true);
    testing::internal::CaptureStdout(); // the writer reports statistics there
    writer.Transfer(doc);
    writer.Write(written.string().c_str());
    testing::internal::GetCapturedStdout();
    std::ifstream in(written);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        // The colour definition's parameter line: 64 columns of data.
        if (line.rfind("314,", 0) == 0 && line.size() >= 73 && line[72] == 'P') {
            // The red, green and blue percentages are replaced and the name is kept as the
            // Hollerith string 4HBLUE; for example "20.,40.,60." is expected back as (0.2, 0.4,
            // 0.6).
            std::string data = "314," + components + ",4HBLUE;";
            // Padded or cut to 64 characters so columns 65 onward keep their positions.
            data.resize(64, ' ');
            line = data + line.substr(64);
        }
        out << line << '\n';
    }
    fs::remove(written);
    return out.str();
}

// The OBJ lines and the material library travel in one string; the test splits them at the "#MTL "
// marker.
std::string ObjWithDiffuse(const std::string& components) {
    return "mtllib colour.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl paint\nf 1 2 3\n"
           "#MTL newmtl paint\nKd " +
           components + "\n";
}

struct RuleRow {
    const char* name;
    const char* extension;
    std::function<std::string()> content;
    /// The one warning, after the file's name; empty: none.
    std::string warning;
    /// The colour of what was coloured; empty: it keeps none.
    std::optional<ModelData_Color> color;
};

void PrintTo(const RuleRow& row, std::ostream* os) {
    *os << row.name;
}

// Clamped values are traced per component: (7, 0.45, 255) becomes (1, 0.45, 1), and IGES (150, 40,
// 60) percent becomes (100, 40, 60), that is (1, 0.4, 0.6).
const RuleRow theRows[] = {
    {"StepInRange", ".step", [] { return StepWithColour("0.,0.,1."); }, "",
     ModelData_Color(0, 0, 1)},
    {"StepNegativeIsClamped", ".step", [] { return StepWithColour("-5.,0.,1."); },
     "colour #507 of the file (-5, 0, 1) lies outside 0..1 and is clamped to (0, 0, 1)",
     ModelData_Color(0, 0, 1)},
    {"StepMixedScalesAreClamped", ".step", [] { return StepWithColour("7.,0.45,255."); },
     "colour #507 of the file (7, 0.45, 255) lies outside 0..1 and is clamped to (1, 0.45, 1)",
     ModelData_Color(1, 0.45f, 1)},
    {"StepTextForANumberIsSkipped", ".step", [] { return StepWithColour("'abc',0.,1."); },
     "the colour of part \"Block 1\" is not a number and is skipped", std::nullopt},
    {"StepMissingComponentIsSkipped", ".step", [] { return StepWithColour("0.,0."); },
     "the colour of part \"Block 1\" is not a number and is skipped", std::nullopt},
    {"StepInfiniteIsSkipped", ".step", [] { return StepWithColour("1.E400,0.,0."); },
     "the colour of part \"Block 1\" is not a number and is skipped", std::nullopt},
    {"IgesInRange", ".igs", [] { return IgesWithColour("20.,40.,60."); }, "",
     ModelData_Color(0.2f, 0.4f, 0.6f)},
    {"IgesNegativeIsClamped", ".igs", [] { return IgesWithColour("-50.,40.,60."); },
     "colour definition D99 \"BLUE\" of the file (-50, 40, 60) lies outside 0..100 percent and "
     "is clamped to (0, 40, 60)",
     ModelData_Color(0, 0.4f, 0.6f)},
    {"IgesAboveAHundredIsClamped", ".igs", [] { return IgesWithColour("150.,40.,60."); },
     "colour definition D99 \"BLUE\" of the file (150, 40, 60) lies outside 0..100 percent and "
     "is clamped to (100, 40, 60)",
     ModelData_Color(1, 0.4f, 0.6f)},
    {"IgesEmptyComponentIsSkipped", ".igs", [] { return IgesWithColour(",40.,60."); },
     "colour definition D99 \"BLUE\" of the file leaves a component empty and is skipped",
     std::nullopt},
    {"IgesAllEmptyIsSkipped", ".igs", [] { return IgesWithColour(",,"); },
     "colour definition D99 \"BLUE\" of the file leaves a component empty and is skipped",
     std::nullopt},
    {"IgesTextForANumberIsSkipped", ".igs", [] { return IgesWithColour("'x',40.,60."); },
     "colour definition D99 \"BLUE\" of the file is not a number and is skipped", std::nullopt},
    {"ObjNotANumberIsSkipped", ".obj", [] { return ObjWithDiffuse("nan 0 1"); },
     "the colour of material \"paint\" is not a number and is skipped", std::nullopt},
    {"ObjOutsideTheRangeIsClamped", ".obj", [] { return ObjWithDiffuse("7 0.45 255"); },
     "the colour of material \"paint\" (7, 0.45, 255) lies outside 0..1 and is clamped to (1, "
     "0.45, 1)",
     ModelData_Color(1, 0.45f, 1)},
};

/// The model's one part, wherever it is placed (a mesh file's part sits in
/// an assembly that turns it upright).
ModelData_Part OnlyPart(const ModelData_Model& model) {
    // The first part found is kept; a second turns it null, and parts never returns to zero, so
    // any further part keeps it null: only a model with exactly one part yields one.
    struct Finder : ModelData_Model::ElementVisitor {
        ModelData_Part part;
        int parts = 0;
        void operator()(const ModelData_Part& found) override {
            part = parts++ == 0 ? found : ModelData_Part();
        }
    } finder;
    // Accept walks the model and calls the visitor for each part it meets.
    model.Accept(finder);
    return finder.part;
}

/// The colour the model gives its one part: the part's, else its first
/// body's, else its first triangle set's.
std::optional<ModelData_Color> ColourOfThePart(const ModelData_Model& model) {
    const ModelData_Part part = OnlyPart(model);
    if (part.IsNull()) {
        return std::nullopt;
    }
    // The part's own appearance wins over anything below it.
    if (!part.Appearance().IsNull() && part.Appearance().HasSurfaceColor()) {
        return part.Appearance().SurfaceColor();
    }
    // When a B-rep exists, its first body alone decides, and the poly representation is never
    // consulted, even if that body has no colour.
    if (!part.BRepRepresentation().IsNull()) {
        const ModelData_BodyList bodies = part.BRepRepresentation().Get();
        const ModelData_Appearance body =
            bodies.Size() > 0 ? bodies.Element(0).Appearance() : ModelData_Appearance();
        return !body.IsNull() && body.HasSurfaceColor() ? std::optional(body.SurfaceColor())
                                                        : std::nullopt;
    }
    const ModelData_PolyRepresentation poly = part.PolyRepresentation(ModelData_RM_FinePoly);
    if (!poly.IsNull() && poly.NumberOfTriangleSets() > 0 && poly.TriangleSet(0).HasColor()) {
        return poly.TriangleSet(0).Color();
    }
    return std::nullopt;
}

// All four components are compared, alpha included, each within 1e-5.
void ExpectNear(const ModelData_Color& actual, const ModelData_Color& expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual.Value(i), expected.Value(i), 1e-5) << "component " << i;
    }
}

class FileColourRule : public testing::TestWithParam<RuleRow> {};

TEST_P(FileColourRule, UsesClampsOrSkipsWithOneWarning) {
    // Each row gets its own folder, since an OBJ row also writes colour.mtl beside its file;
    // remove_all clears both.
    const fs::path folder =
        fs::temp_directory_path() /
        ("velmor-colour-rule-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::create_directories(folder);
    // The file is named colour so the OBJ line "mtllib colour.mtl" finds its library beside it.
    const fs::path path = folder / (std::string("colour") + GetParam().extension);
    std::string content = GetParam().content();
    // An OBJ row carries its material library after a marker line.
    if (const std::size_t library = content.find("#MTL "); library != std::string::npos) {
        std::ofstream(folder / "colour.mtl") << content.substr(library + 5);
        content.erase(library);
    }
    std::ofstream(path, std::ios::binary) << content;
    ModelData_Model model;
    ModelData_ModelReader reader;
    // The capture exists before Read so every warning logged during the read is recorded, and it
    // is copied out before the folder is removed.
    Base_LoggerCapture capture;
    const bool read = reader.Read(Base_UTF16String(path.string()), model);
    const std::vector<Base_LoggerRecord> records = capture.Records();
    // Cleanup comes before the assertion so a failed read leaves no folder behind.
    fs::remove_all(folder);
    ASSERT_TRUE(read) << reader.ErrorText().ToUTF8();

    if (GetParam().warning.empty()) {
        // The streamed message is evaluated only when the expectation fails, that is when records
        // is not empty, so front() is never taken from an empty vector.
        EXPECT_TRUE(records.empty()) << records.front().message.ToUTF8();
    } else {
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.front().level, Base_Logger::Warning);
        // The expected message is the quoted path, a colon and a space, then the row's text.
        EXPECT_EQ(records.front().message.ToUTF8(),
                  "\"" + path.string() + "\": " + GetParam().warning);
    }
    const std::optional<ModelData_Color> colour = ColourOfThePart(model);
    // Presence must match before values are compared, so a row expecting no colour fails if one
    // appears.
    ASSERT_EQ(colour.has_value(), GetParam().color.has_value());
    if (colour) {
        ExpectNear(*colour, *GetParam().color);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FileColourRule, testing::ValuesIn(theRows),
                         [](const testing::TestParamInfo<RuleRow>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
