// An assembly written to STEP with XDE comes back with its structure, the
// names of assemblies, parts and instances, and the instance placements.
#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

using namespace velmor;

namespace {

// Builds a transform holding only a translation, so the offsets written into the file here are the
// same numbers ExpectTranslation compares against after reading.
gp_Trsf Translation(double x, double y, double z) {
    gp_Trsf trsf;
    trsf.SetTranslation(gp_Vec(x, y, z));
    return trsf;
}

/// "Bench" = "Top" (a plate) + "Leg A" and "Leg B" (one shared leg part),
/// the legs inside a sub-assembly "Legs".
void WriteBenchStep(const std::string& path) {
    // The XDE shape tool on the document's main label holds every part and assembly label created
    // below.
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());

    // Passing false stores each primitive as a plain part label instead of letting the tool expand
    // it into an assembly; the plate is 100 by 40 by 5.
    const TDF_Label plate = shapes->AddShape(BRepPrimAPI_MakeBox(100, 40, 5).Shape(), false);
    TDataStd_Name::Set(plate, "Plate");
    // This single leg label is referenced by both leg components below, so the file carries one
    // leg part placed twice, which the last checks of the test rely on.
    const TDF_Label leg = shapes->AddShape(BRepPrimAPI_MakeCylinder(3, 50).Shape(), false);
    TDataStd_Name::Set(leg, "Leg");

    // NewShape gives an empty label that becomes an assembly once components are added to it.
    const TDF_Label legs = shapes->NewShape();
    TDataStd_Name::Set(legs, "Legs");
    // The offsets (10, 20, 0) and (90, 20, 0) are the values checked on the read leg instances.
    TDataStd_Name::Set(shapes->AddComponent(legs, leg, TopLoc_Location(Translation(10, 20, 0))),
                       "Leg A");
    TDataStd_Name::Set(shapes->AddComponent(legs, leg, TopLoc_Location(Translation(90, 20, 0))),
                       "Leg B");

    // Components are added in the order Top, then Leg pair, and the test reads them back as
    // Instances()[0] and [1] in that order.
    const TDF_Label bench = shapes->NewShape();
    TDataStd_Name::Set(bench, "Bench");
    TDataStd_Name::Set(shapes->AddComponent(bench, plate, TopLoc_Location(Translation(0, 0, 50))),
                       "Top");
    // An identity location adds no offset, so only the legs' own translations reach the read
    // placements.
    TDataStd_Name::Set(shapes->AddComponent(bench, legs, TopLoc_Location()), "Leg pair");
    // Recomputes the assembly shapes after components were added, before the document is
    // transferred.
    shapes->UpdateAssemblies();

    STEPCAFControl_Writer writer;
    // Name mode carries the label names into the file; every name check after reading depends on
    // it.
    writer.SetNameMode(true);
    testing::internal::CaptureStdout(); // the writer reports statistics there
    // Write runs only if Transfer succeeded, and both must succeed for the assertion to pass.
    const bool written =
        writer.Transfer(doc, STEPControl_AsIs) && writer.Write(path.c_str()) == IFSelect_RetDone;
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(written);
}

// Compares only the translation part, each coordinate within 1e-9; the rotation of the transform
// is not checked.
void ExpectTranslation(const gp_Trsf& trsf, double x, double y, double z) {
    const gp_XYZ t = trsf.TranslationPart();
    EXPECT_NEAR(t.X(), x, 1e-9);
    EXPECT_NEAR(t.Y(), y, 1e-9);
    EXPECT_NEAR(t.Z(), z, 1e-9);
}

TEST(AssemblyStep, StructureNamesAndPlacementsSurvive) {
    // The process id in the file name keeps test processes running at once from sharing one
    // temporary file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("velmor-bench-" + std::to_string(::getpid()) + ".step"))
                                 .string();
    WriteBenchStep(path);
    ModelData_Model model;
    ModelData_ModelReader reader;
    testing::internal::CaptureStdout();
    const bool read = reader.Read(Base_UTF16String(path), model);
    // The reader must print nothing to standard output for this file; any printed text fails the
    // expectation.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The file is removed before the read is asserted, so a failed read leaves nothing behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(read) << reader.ErrorText().ToUTF8();

    // Only Bench is expected as a root; Plate, Leg and Legs appear only as references of
    // instances.
    ASSERT_EQ(model.NumberOfRoots(), 1u);
    const ModelData_Assembly bench = ModelData_Assembly::Cast(model.Roots().front());
    ASSERT_FALSE(bench.IsNull());
    EXPECT_EQ(bench.Name(), Base_UTF16String("Bench"));
    const std::vector<ModelData_Instance> benchChildren = bench.Instances();
    ASSERT_EQ(benchChildren.size(), 2u);

    const ModelData_Instance top = benchChildren[0];
    EXPECT_EQ(top.Name(), Base_UTF16String("Top"));
    ExpectTranslation(top.Transformation(), 0, 0, 50);
    const ModelData_Part plate = ModelData_Part::Cast(top.Reference());
    ASSERT_FALSE(plate.IsNull());
    EXPECT_EQ(plate.Name(), Base_UTF16String("Plate"));
    // The plate must come back with geometry, not just as a named empty part.
    EXPECT_FALSE(plate.BRepRepresentation().IsNull());

    const ModelData_Instance legPair = benchChildren[1];
    EXPECT_EQ(legPair.Name(), Base_UTF16String("Leg pair"));
    const ModelData_Assembly legs = ModelData_Assembly::Cast(legPair.Reference());
    ASSERT_FALSE(legs.IsNull());
    EXPECT_EQ(legs.Name(), Base_UTF16String("Legs"));
    const std::vector<ModelData_Instance> legInstances = legs.Instances();
    ASSERT_EQ(legInstances.size(), 2u);
    EXPECT_EQ(legInstances[0].Name(), Base_UTF16String("Leg A"));
    EXPECT_EQ(legInstances[1].Name(), Base_UTF16String("Leg B"));
    ExpectTranslation(legInstances[0].Transformation(), 10, 20, 0);
    ExpectTranslation(legInstances[1].Transformation(), 90, 20, 0);
    // Both legs place the same part object.
    EXPECT_TRUE(legInstances[0].Reference().IsSame(legInstances[1].Reference()));
    // The shared part keeps the name given to the leg label when writing.
    EXPECT_EQ(legInstances[0].Reference().Name(), Base_UTF16String("Leg"));
}

} // namespace
