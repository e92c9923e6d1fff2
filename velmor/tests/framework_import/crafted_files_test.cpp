// Files crafted to exhaust the stack or the clock of OCCT's readers: each is
// refused with one clear reason, quickly, and without a crash.
#include "XdeModelBuilder.hxx"

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

using namespace velmor;

namespace {

namespace fs = std::filesystem;

// Builds STEP and B-rep text files nested hundreds or thousands of levels deep, writes each into a
// folder private to the test, and checks that ModelData_ModelReader refuses it with a fixed reason
// and leaves the model without roots. StepWithNestedLists and BRepWithNestedCompounds produce the
// text. CraftedFileTest::ReadError writes it, reads it and strips the "cannot read" prefix with
// the path, so each row compares only the reason. One test checks that 499 nested compounds still
// read as one root. Another builds a 600-level XDE assembly in memory and checks that
// XdeModelBuilder flags it as too deep.
const std::string theStepHeader = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                                  "FILE_NAME('','',(''),(''),'','','');\n"
                                  "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n";
const std::string theStepFooter = "ENDSEC;\nEND-ISO-10303-21;\n";

/// A point whose coordinate list is wrapped in `depth` parentheses.
std::string StepWithNestedLists(int depth, const std::string& extra = "") {
    // For depth 3 the point reads CARTESIAN_POINT('',(((0.)))). extra is placed before it in the
    // DATA section, so rows can add entities without changing how deeply #1 is nested.
    return theStepHeader + extra + "#1=CARTESIAN_POINT(''," + std::string(depth, '(') + "0." +
           std::string(depth, ')') + ");\n" + theStepFooter;
}

/// A vertex inside `depth` compounds, each holding the one before, in OCCT's
/// B-rep text format (shapes refer to earlier ones by number, counted down).
std::string BRepWithNestedCompounds(int depth) {
    std::ostringstream text;
    // TShapes declares depth + 1 shapes: the vertex written first, then one compound per level.
    text << "DBRep_DrawableShape\n\nCASCADE Topology V1, (c) Matra-Datavision\nLocations 0\n"
            "Curve2ds 0\nCurves 0\nPolygon3D 0\nPolygonOnTriangulations 0\nSurfaces 0\n"
            "Triangulations 0\n\nTShapes "
         << depth + 1 << "\nVe\n1e-07\n0 0 0\n0 0\n\n0101101\n*\n";
    // number is the index this compound takes in the count-down numbering, so it refers to number
    // + 1, the shape written just before it. With depth 2 the vertex is shape 3, the first
    // compound holds +3 and the second holds +2.
    for (int number = depth; number >= 1; --number) {
        text << "Co\n\n0100000\n+" << number + 1 << " 0 *\n";
    }
    // The shape read is +1, the last compound written, which holds every other shape inside it.
    text << "\n+1 0\n";
    return text.str();
}

class CraftedFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep folders apart when tests or test runs share the
        // temporary directory.
        myFolder = fs::temp_directory_path() /
                   ("velmor-crafted-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(myFolder);
    }
    // remove_all deletes the folder with every file written into it, including after a failed
    // expectation.
    void TearDown() override { fs::remove_all(myFolder); }

    /// Writes content under name and reads it; the reader's message.
    std::string ReadError(const std::string& name, const std::string& content) {
        const fs::path path = myFolder / name;
        // The temporary stream is flushed and closed at the end of this statement, before Read
        // opens the file; binary mode writes the content byte for byte.
        std::ofstream(path, std::ios::binary) << content;
        ModelData_Model model;
        ModelData_ModelReader reader;
        EXPECT_FALSE(reader.Read(Base_UTF16String(path.string()), model));
        // A refused file must leave the model empty, not partly filled.
        EXPECT_EQ(model.NumberOfRoots(), 0u);
        const std::string prefix = "cannot read \"" + path.string() + "\": ";
        const std::string text = reader.ErrorText().ToUTF8();
        // The prefix is removed only when the message starts with it; any other message is
        // returned whole, so an unexpected wording shows up in the failed comparison.
        return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
    }

    fs::path myFolder;
};

TEST_F(CraftedFileTest, DeeplyNestedFilesAreRefused) {
    // The limit is 500 levels. 501 is the smallest depth refused here, and 499 is read in
    // NestingAtTheLimitIsRead.
    const std::string stepTooDeep = "malformed STEP file: lists nested more than 500 levels deep";
    const std::string brepTooDeep =
        "malformed BREP file: compounds nested more than 500 levels deep";
    const struct {
        const char* name;
        std::string content;
        std::string reason;
    } rows[] = {
        // 100,000 parentheses: about 200 KB that overflowed OCCT's parser.
        {"lists-100000.step", StepWithNestedLists(100000), stepTooDeep},
        {"lists-501.step", StepWithNestedLists(501), stepTooDeep},
        // Parentheses inside strings and comments are text, not lists.
        {"quoted.step",
         StepWithNestedLists(3, "/* " + std::string(600, '(') + " */\n#9=PRODUCT('" +
                                    std::string(600, '(') + "','''(',$,());\n"),
         "no shape could be translated from the STEP file"},
        // 120,000 compounds once took minutes and crashed when freed.
        {"compounds-120000.brep", BRepWithNestedCompounds(120000), brepTooDeep},
        {"compounds-501.brep", BRepWithNestedCompounds(501), brepTooDeep},
    };
    for (const auto& row : rows) {
        // SCOPED_TRACE adds the row's name to each failure reported in this iteration.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadError(row.name, row.content), row.reason);
    }
}

TEST_F(CraftedFileTest, NestingAtTheLimitIsRead) {
    const fs::path path = myFolder / "compounds-499.brep";
    // 499 compounds around the vertex, just under the 500-level limit.
    std::ofstream(path) << BRepWithNestedCompounds(499);
    ModelData_Model model;
    ModelData_ModelReader reader;
    // ASSERT stops the test if the read fails and prints the reader's error text.
    ASSERT_TRUE(reader.Read(Base_UTF16String(path.string()), model)) << reader.ErrorText().ToUTF8();
    EXPECT_EQ(model.NumberOfRoots(), 1u);
}

TEST(CraftedAssembly, AssembliesNestedTooDeeplyAreNoticed) {
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    // Passing false keeps the box as a single shape instead of making it an assembly.
    TDF_Label inner = shapes->AddShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), false);
    // Each pass makes a new shape label holding the previous one as its only component, at the
    // identity location, so the box ends up 600 levels below the outermost label.
    for (int level = 0; level < 600; ++level) {
        const TDF_Label outer = shapes->NewShape();
        shapes->AddComponent(outer, inner, TopLoc_Location());
        inner = outer;
    }
    internal::XdeModelBuilder builder(doc);
    // IsTooDeep is read after Roots has walked the assembly, so Roots must be called first.
    builder.Roots();
    EXPECT_TRUE(builder.IsTooDeep());
}

} // namespace
