// The XDE-to-model step on documents built in memory, including damaged
// structures that a file could describe.
#include "XdeModelBuilder.hxx"

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Part.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <gtest/gtest.h>

using namespace velmor;

namespace {

// Top, Outer and Inner are made as empty shapes and get their contents only through AddComponent,
// so each becomes an assembly. The box is added with AddShape(…, false), which keeps it a simple
// shape, so it becomes the one part.
TEST(XdeStructure, AssemblyThatContainsItselfIsCutWhereItLoops) {
    // Top -> Outer -> Inner -> {box, Outer}: Outer and Inner are each
    // other's components.
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    const TDF_Label box = shapes->AddShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), false);
    const TDF_Label outer = shapes->NewShape();
    TDataStd_Name::Set(outer, "Outer");
    const TDF_Label inner = shapes->NewShape();
    TDataStd_Name::Set(inner, "Inner");
    const TDF_Label top = shapes->NewShape();
    TDataStd_Name::Set(top, "Top");
    shapes->AddComponent(top, outer, TopLoc_Location());
    shapes->AddComponent(outer, inner, TopLoc_Location());
    shapes->AddComponent(inner, box, TopLoc_Location());
    // This component closes the cycle Outer -> Inner -> Outer. The builder has to stop at the edge
    // that returns to an assembly already on the path, or it would descend for ever.
    shapes->AddComponent(inner, outer, TopLoc_Location()); // the loop

    // Only Top is expected as a root: Outer, Inner and the box are each a component of another
    // shape.
    const std::vector<ModelData_SceneGraphElement> roots = internal::XdeModelBuilder(doc).Roots();
    ASSERT_EQ(roots.size(), 1u);
    const ModelData_Assembly topAssembly = ModelData_Assembly::Cast(roots.front());
    ASSERT_FALSE(topAssembly.IsNull());
    EXPECT_EQ(topAssembly.Name(), Base_UTF16String("Top"));
    // Top -> Outer -> Inner -> {box, (Outer again: left out)}.
    const ModelData_Assembly outerAssembly =
        ModelData_Assembly::Cast(topAssembly.Instances().front().Reference());
    ASSERT_FALSE(outerAssembly.IsNull());
    const ModelData_Assembly innerAssembly =
        ModelData_Assembly::Cast(outerAssembly.Instances().front().Reference());
    ASSERT_FALSE(innerAssembly.IsNull());
    // Inner lists two components but keeps one. The box stays, and the reference back to Outer is
    // the one edge cut.
    ASSERT_EQ(innerAssembly.NumberOfInstances(), 1u);
    EXPECT_TRUE(innerAssembly.Instances().front().Reference().IsPart());
}

} // namespace
