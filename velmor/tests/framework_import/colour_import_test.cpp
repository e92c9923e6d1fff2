// Colours written into STEP, IGES, glTF and OBJ files by OCCT's own writers come back
// through the importer as appearances and show in the picture: part, face,
// instance and translucent colours, and the default where none is given.
#include "ExpectedShading.hxx"
#include "PictureOnFailure.hxx"
#include "ViewTestSupport.hxx"

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <Message_ProgressRange.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <RWGltf_CafWriter.hxx>
#include <RWMesh_CoordinateSystemConverter.hxx>
#include <RWObj_CafWriter.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <unistd.h>

using namespace velmor;

namespace {

namespace fs = std::filesystem;

using velmor::testing::Rgb;

// Expected colour for rows whose file sets no colour; it goes through Lit like every other row.
const Rgb DefaultFace = velmor::testing::DefaultFaceRgb();

// Every expectation passes through this one function, so rows compare against the shading the
// support library computes for a face of the given colour.
Rgb Lit(const Rgb& c) {
    return velmor::testing::ShadedSquareOn(c);
}
Rgb Blend(const Rgb& over, double alpha, const Rgb& under) {
    return {alpha * over[0] + (1 - alpha) * under[0], alpha * over[1] + (1 - alpha) * under[1],
            alpha * over[2] + (1 - alpha) * under[2]};
}

// Colours are given as sRGB components; alpha defaults to opaque, so only translucent rows pass
// it.
Quantity_ColorRGBA Srgb(double r, double g, double b, float alpha = 1.0f) {
    return Quantity_ColorRGBA(Quantity_Color(r, g, b, Quantity_TOC_sRGB), alpha);
}

/// An XDE document being built for one row.
struct Doc {
    // Each Doc owns a fresh document, so rows share no labels or colours.
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());

    // A cube from the origin to size along each axis, added as a named part label.
    TDF_Label Box(const char* name, double size = 10) {
        const TDF_Label label =
            shapes->AddShape(BRepPrimAPI_MakeBox(size, size, size).Shape(), false);
        TDataStd_Name::Set(label, name);
        return label;
    }
    /// The face of the box label that looks up, as a sub-shape label.
    TDF_Label TopFace(const TDF_Label& box, double size = 10) {
        // A face counts as the top only when every one of its vertices lies at Z equal to size
        // within 1e-9; for the default cube that is the face at z = 10.
        const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(box);
        for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
            // Starts true so the AND over the vertices stays true only if all of them match.
            bool top = true;
            for (TopExp_Explorer v(face.Current(), TopAbs_VERTEX); v.More(); v.Next()) {
                top =
                    top && std::abs(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())).Z() - size) < 1e-9;
            }
            if (top) {
                // Registers the face as a sub-shape label under the box, so a colour can be set on
                // that face alone.
                return shapes->AddSubShape(box, face.Current());
            }
        }
        // A null label comes back when no face matches, for example when size differs from the
        // size the box was made with.
        return TDF_Label();
    }
};

// One row: name names the test and the file, extension picks the writer, build fills the document,
// and expected is the RGB in 0..1 read from the picture.
struct ColourRow {
    const char* name;
    const char* extension;
    std::function<void(Doc&)> build;
    Rgb expected;
};

// Lets gtest print a row by its name.
std::ostream& operator<<(std::ostream& out, const ColourRow& row) {
    return out << row.name;
}

const ColourRow theRows[] = {
    {"StepWithoutColoursKeepsTheDefault", ".step", [](Doc& d) { d.Box("Plain"); },
     Lit(DefaultFace)},
    {"StepPartColour", ".step",
     [](Doc& d) { d.colors->SetColor(d.Box("Red"), Srgb(1, 0, 0), XCAFDoc_ColorSurf); },
     Lit({1, 0, 0})},
    {"StepGreyKeepsItsFileValue", ".step",
     [](Doc& d) { d.colors->SetColor(d.Box("Grey"), Srgb(0.5, 0.5, 0.5), XCAFDoc_ColorGen); },
     Lit({0.5, 0.5, 0.5})},
    {"StepFaceColourOverBodyColour", ".step",
     [](Doc& d) {
         // The body colour is set first and the top face colour over it; the camera looks down on
         // that face, so blue is expected.
         const TDF_Label box = d.Box("Red with a blue top");
         d.colors->SetColor(box, Srgb(1, 0, 0), XCAFDoc_ColorSurf);
         d.colors->SetColor(d.TopFace(box), Srgb(0, 0, 1), XCAFDoc_ColorSurf);
     },
     Lit({0, 0, 1})},
    {"StepInstanceOverridesItsPart", ".step",
     [](Doc& d) {
         const TDF_Label part = d.Box("Red part");
         d.colors->SetColor(part, Srgb(1, 0, 0), XCAFDoc_ColorSurf);
         const TDF_Label assembly = d.shapes->NewShape();
         TDataStd_Name::Set(assembly, "Assembly");
         // The instance is placed with an identity location, so it covers the same spot the part
         // would.
         const TDF_Label instance = d.shapes->AddComponent(assembly, part, TopLoc_Location());
         // The green colour sits on the component label, not the part, and the picture must show
         // the instance's green over the part's red.
         d.colors->SetColor(instance, Srgb(0, 1, 0), XCAFDoc_ColorGen);
         d.shapes->UpdateAssemblies();
     },
     Lit({0, 1, 0})},
    // Seen from above, the translucent box shows its top and bottom faces
    // over the white background.
    {"StepTranslucentBody", ".step",
     [](Doc& d) { d.colors->SetColor(d.Box("Glass"), Srgb(1, 0, 0, 0.5f), XCAFDoc_ColorSurf); },
     Blend(Lit({1, 0, 0}), 0.5, Blend(Lit({1, 0, 0}), 0.5, {1, 1, 1}))},
    {"IgesPartColour", ".iges",
     [](Doc& d) { d.colors->SetColor(d.Box("Blue"), Srgb(0, 0, 1), XCAFDoc_ColorGen); },
     Lit({0, 0, 1})},
    {"GltfWithoutColoursKeepsTheDefault", ".gltf", [](Doc& d) { d.Box("Plain"); },
     Lit(DefaultFace)},
    {"GltfPartColour", ".gltf",
     [](Doc& d) { d.colors->SetColor(d.Box("Green"), Srgb(0, 1, 0), XCAFDoc_ColorSurf); },
     Lit({0, 1, 0})},
    {"GlbFaceColourOverPartColour", ".glb",
     [](Doc& d) {
         // Same build as the STEP face-colour row, written as binary glTF instead.
         const TDF_Label box = d.Box("Red with a blue top");
         d.colors->SetColor(box, Srgb(1, 0, 0), XCAFDoc_ColorSurf);
         d.colors->SetColor(d.TopFace(box), Srgb(0, 0, 1), XCAFDoc_ColorSurf);
     },
     Lit({0, 0, 1})},
    {"GlbTranslucentBody", ".glb",
     [](Doc& d) { d.colors->SetColor(d.Box("Glass"), Srgb(1, 0, 0, 0.5f), XCAFDoc_ColorSurf); },
     Blend(Lit({1, 0, 0}), 0.5, Blend(Lit({1, 0, 0}), 0.5, {1, 1, 1}))},
    {"ObjPartColour", ".obj",
     [](Doc& d) { d.colors->SetColor(d.Box("Yellow"), Srgb(1, 1, 0), XCAFDoc_ColorSurf); },
     Lit({1, 1, 0})},
};

class ColourImport : public ::testing::TestWithParam<ColourRow> {
protected:
    // Process id plus row name keeps the files of different rows and processes apart.
    void SetUp() override {
        myPath = fs::temp_directory_path() / ("velmor-colour-" + std::to_string(::getpid()) + "-" +
                                              GetParam().name + GetParam().extension);
    }
    void TearDown() override {
        // Mesh formats leave companions (.bin, .mtl) beside the file.
        for (const char* companion : {"", ".bin", ".mtl"}) {
            fs::remove(fs::path(myPath).replace_extension(
                companion[0] ? companion : myPath.extension().string().c_str()));
        }
    }

    void Write(Doc& d) const {
        ::testing::internal::CaptureStdout(); // the writers report statistics there
        bool written = false;
        // Copied into a std::string so the comparisons below compare text, not pointers.
        const std::string extension = GetParam().extension;
        // Only the mesh writers take the path in this form.
        const TCollection_AsciiString path(myPath.string().c_str());
        if (extension == ".step") {
            STEPCAFControl_Writer writer;
            // Write runs only if Transfer succeeded.
            written = writer.Transfer(d.doc, STEPControl_AsIs) &&
                      writer.Write(myPath.string().c_str()) == IFSelect_RetDone;
        } else if (extension == ".iges") {
            IGESCAFControl_Writer writer;
            written = writer.Transfer(d.doc) && writer.Write(myPath.string().c_str());
        } else {
            // Mesh formats carry triangles: mesh the shapes first.
            TDF_LabelSequence shapes;
            // Free shapes are the top-level labels; meshing each of them stores triangles on the
            // shapes the mesh writers then export.
            d.shapes->GetFreeShapes(shapes);
            for (TDF_LabelSequence::Iterator it(shapes); it.More(); it.Next()) {
                // The mesher does its work in the constructor, with a linear deflection of 0.1,
                // and the temporary is discarded.
                BRepMesh_IncrementalMesh(XCAFDoc_ShapeTool::GetShape(it.Value()), 0.1);
            }
            // Our millimetres and +Z up, written as glTF's metres and +Y up.
            XCAFDoc_DocumentTool::SetLengthUnit(d.doc, 0.001);
            RWMesh_CoordinateSystemConverter axes;
            axes.SetInputLengthUnit(0.001);
            axes.SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
            axes.SetOutputLengthUnit(1.0);
            axes.SetOutputCoordinateSystem(RWMesh_CoordinateSystem_glTF);
            TColStd_IndexedDataMapOfStringString noInfo;
            // The OBJ writer is not given the axis converter; only the glTF writer receives it.
            if (extension == ".obj") {
                RWObj_CafWriter writer(path);
                written = writer.Perform(d.doc, noInfo, Message_ProgressRange());
            } else {
                // The second argument selects binary .glb output; .gltf rows get a separate .bin,
                // which TearDown removes.
                RWGltf_CafWriter writer(path, extension == ".glb");
                writer.SetCoordinateSystemConverter(axes);
                written = writer.Perform(d.doc, noInfo, Message_ProgressRange());
            }
        }
        ::testing::internal::GetCapturedStdout();
        // The caller wraps Write in ASSERT_NO_FATAL_FAILURE, so a failed write stops the test
        // before reading.
        ASSERT_TRUE(written);
    }

    fs::path myPath;
};

TEST_P(ColourImport, ShowsInThePicture) {
    Doc d;
    GetParam().build(d);
    ASSERT_NO_FATAL_FAILURE(Write(d));
    ModelData_Model model;
    ModelData_ModelReader reader;
    ASSERT_TRUE(reader.Read(Base_UTF16String(myPath.string()), model))
        << reader.ErrorText().ToUTF8();

    // Orthographic camera at (5, 5, 100) looking straight down at (5, 5, 0), the middle of the
    // default cube's top face, with +Y up.
    velmor::testing::RenderOptions options;
    options.projection = ModelPrs_CPT_Orthographic;
    options.location = ModelData_Point(5, 5, 100);
    options.target = ModelData_Point(5, 5, 0);
    options.up = ModelData_Direction(0, 1, 0);
    const ModelData_PixMap map =
        velmor::testing::Render(velmor::testing::GraphBuilder::Build(model), options);
    ASSERT_FALSE(map.IsNull());
    const velmor::testing::PictureOnFailure keep(map);
    // Only the RGB channels of this one pixel are compared; alpha is ignored.
    const std::array<int, 4> px = velmor::testing::PixelAt(map, 32, 32);
    for (int c = 0; c < 3; ++c) {
        // Expected values in 0..1 are scaled to 0..255 with a tolerance of 3 levels, so 0.5 gives
        // 127.5 and accepts 125 to 130.
        EXPECT_NEAR(px[c], GetParam().expected[c] * 255.0, 3.0) << "channel " << c;
    }
}

// Each row becomes one test named after the row's name, so names must be unique and valid as gtest
// names.
INSTANTIATE_TEST_SUITE_P(Rows, ColourImport, ::testing::ValuesIn(theRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColourImportStructure, InstanceAndPartKeepTheirOwnColours) {
    Doc d;
    const TDF_Label part = d.Box("Part");
    // The part gets a translucent red with alpha 0.25 as a surface colour only.
    d.colors->SetColor(part, Srgb(1, 0, 0, 0.25f), XCAFDoc_ColorSurf);
    const TDF_Label assembly = d.shapes->NewShape();
    TDataStd_Name::Set(assembly, "Assembly");
    // The first component of the part is left without a colour of its own.
    d.shapes->AddComponent(assembly, part, TopLoc_Location());
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(20, 0, 0));
    // The second component is shifted 20 along X so the two instances do not coincide.
    const TDF_Label blue = d.shapes->AddComponent(assembly, part, TopLoc_Location(shift));
    // A generic colour on the instance is expected to come back as both surface and curve colour,
    // while the part's surface-only colour gives no curve colour.
    d.colors->SetColor(blue, Srgb(0, 0, 1), XCAFDoc_ColorGen);
    d.shapes->UpdateAssemblies();
    const fs::path path =
        fs::temp_directory_path() / ("velmor-colour-" + std::to_string(::getpid()) + ".step");
    ::testing::internal::CaptureStdout();
    STEPCAFControl_Writer writer;
    ASSERT_TRUE(writer.Transfer(d.doc, STEPControl_AsIs));
    ASSERT_EQ(writer.Write(path.string().c_str()), IFSelect_RetDone);
    ::testing::internal::GetCapturedStdout();

    ModelData_Model model;
    ModelData_ModelReader reader;
    const bool read = reader.Read(Base_UTF16String(path.string()), model);
    fs::remove(path);
    ASSERT_TRUE(read) << reader.ErrorText().ToUTF8();
    const ModelData_Assembly top = ModelData_Assembly::Cast(model.Roots().front());
    ASSERT_EQ(top.NumberOfInstances(), 2u);
    // The instances are expected in the order they were added: the plain one first.
    const ModelData_Instance plain = top.Instances()[0];
    const ModelData_Instance coloured = top.Instances()[1];
    // The uncoloured instance must have no appearance at all, rather than an empty one.
    EXPECT_TRUE(plain.Appearance().IsNull());
    ASSERT_TRUE(coloured.Appearance().HasSurfaceColor());
    EXPECT_EQ(coloured.Appearance().SurfaceColor(), ModelData_Color(0, 0, 1, 1));
    EXPECT_EQ(coloured.Appearance().CurveColor(), ModelData_Color(0, 0, 1, 1));
    // Both place the one part, which keeps its translucent red.
    EXPECT_TRUE(plain.Reference().IsSame(coloured.Reference()));
    const ModelData_Appearance partLook = plain.Reference().Appearance();
    ASSERT_TRUE(partLook.HasSurfaceColor());
    EXPECT_FALSE(partLook.HasCurveColor());
    // Only red and alpha are compared, with a float tolerance of 1e-6.
    EXPECT_NEAR(partLook.SurfaceColor().R(), 1.0f, 1e-6);
    EXPECT_NEAR(partLook.SurfaceColor().A(), 0.25f, 1e-6);
}

} // namespace
