/*
 * Checks ModelPrs_SceneNodeFactory: it builds scene nodes from parts, instances, B-rep and poly
 * representations, PMI elements and drawing sheets. Most tests put a node under a new
 * ModelPrs_Scene, call Update, and read the prepared frame's bounds or triangle and line counts
 * through the internal Impl. Through that data they check placements, inherited display modes,
 * geometry shared between nodes of one representation, and rejection of null inputs. Node contents
 * are read from the source at update time, not when the node is made.
 */
#include "ViewTestSupport.hxx"

#include <velmor/ModelData_BRepRepresentation.hxx>
#include <velmor/ModelData_Drawing.hxx>
#include <velmor/ModelData_DrawingSheet.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>
#include <velmor/ModelPrs_SceneImpl.hxx>
#include <velmor/ModelPrs_SceneNodeFactoryImpl.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS_Edge.hxx>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

// The prepared frame and the nodes are internal structures; tests read
// their bounds and shared geometry.
#include "ModelPrs_SceneNodeImpl.hxx"
#include "RenderGeometry.hxx"

namespace velmor {
namespace {

using namespace velmor::testsupport;

/// World bounds of what an updated scene with this root draws.
internal::Bounds PreparedBounds(const ModelPrs_SceneNode& root) {
    // Each call builds and updates a scene of its own, so separate calls never share prepared
    // state.
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    scene.AddRoot(root);
    Base_ProgressStatus status;
    EXPECT_TRUE(scene.Update(status));
    return scene.Impl()->Prepared()->bounds;
}

// Counts only opaque triangles, three indices each; translucent triangles are kept in a separate
// index list.
std::size_t PreparedTriangles(const ModelPrs_SceneNode& root) {
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    scene.AddRoot(root);
    Base_ProgressStatus status;
    EXPECT_TRUE(scene.Update(status));
    return scene.Impl()->Prepared()->triangleIndices.size() / 3;
}

// The default factory meshes at Medium granularity. Building with Fine and false shows the
// parallel flag is read back as given.
TEST(ModelPrs_SceneNodeFactory, DefaultFactoryIsRealAndReachesItsImplementation) {
    ModelPrs_SceneNodeFactory factory;
    ASSERT_FALSE(factory.IsNull());
    ASSERT_NE(factory.Impl(), nullptr);
    EXPECT_EQ(factory.Impl()->Parameters().MesherParameters().GetGranularity(),
              ModelAlgo_BRepMesherParameters::Medium);
    ModelPrs_SceneNodeFactory fine(ModelPrs_SceneNodeFactoryParameters(
        ModelAlgo_BRepMesherParameters(ModelAlgo_BRepMesherParameters::Fine, false)));
    EXPECT_FALSE(fine.Impl()->Parameters().MesherParameters().IsParallel());
}

// The instance node takes the instance's placement, for example Y = 6. Neither node draws anything
// itself, and the part node's placement is the identity.
TEST(ModelPrs_SceneNodeFactory, InstanceNodeCarriesThePlacementElementNodesNone) {
    ModelPrs_SceneNodeFactory factory;
    const ModelData_Part part = MakeBoxPart("Box");
    const ModelData_Instance instance(part, Translation(5, 6, 7));
    const ModelPrs_SceneNode instanceNode = factory.CreateNode(instance);
    const ModelPrs_SceneNode partNode = factory.CreateNode(part);

    EXPECT_DOUBLE_EQ(instanceNode.Transformation().TranslationPart().Y(), 6.0);
    EXPECT_TRUE(instanceNode.Source().IsSame(instance));
    EXPECT_FALSE(instanceNode.HasGeometry());
    EXPECT_EQ(partNode.Transformation().Form(), gp_Identity);
    EXPECT_FALSE(partNode.HasGeometry());
}

// The first box spans x 100–110 and the second spans 120–130. Together they give bounds from 100
// to 130, and the 10-unit height gives max z 10.
TEST(ModelPrs_SceneNodeFactory, PlacementsOfNestedInstancesCompose) {
    // Assembly placed at x = 100 holding the box at x = 20 (second child).
    const ModelData_Part box = MakeBoxPart("Box", 10, 10, 10);
    const ModelData_Assembly inner = MakeAssembly("Inner", {box, box}, 20.0);
    ModelData_Assembly outer{Base_UTF16String("Outer")};
    outer.AddInstance(inner, Translation(100, 0, 0));
    const ModelPrs_SceneNode root = testing::GraphBuilder::Build(MakeModel({outer}));

    const internal::Bounds bounds = PreparedBounds(root);
    EXPECT_NEAR(bounds.min.x, 100.0, 1e-4);
    EXPECT_NEAR(bounds.max.x, 130.0, 1e-4);
    EXPECT_NEAR(bounds.max.z, 10.0, 1e-4);
}

// A 10×20×30 box gives 12 triangles. The display mode is set on the parent root and changes what
// the child draws after each new Update.
TEST(ModelPrs_SceneNodeFactory, BRepNodeIsTriangulatedWithEdges) {
    ModelPrs_SceneNodeFactory factory;
    const ModelPrs_SceneNode node = factory.CreateNode(MakeBoxBRep(10, 20, 30));
    EXPECT_TRUE(node.HasGeometry());
    EXPECT_EQ(PreparedTriangles(node), 12u); // six planar faces, two triangles each

    ModelPrs_Scene scene(Base_PublicObject::initialized);
    ModelPrs_SceneNode root(Base_PublicObject::initialized);
    root.AddChildNode(node);
    scene.AddRoot(root);
    Base_ProgressStatus status;
    root.SetDisplayMode(ModelPrs_DM_Shaded);
    ASSERT_TRUE(scene.Update(status));
    EXPECT_TRUE(scene.Impl()->Prepared()->lineVertices.empty());
    root.SetDisplayMode(ModelPrs_DM_ShadedWithBoundaries);
    ASSERT_TRUE(scene.Update(status));
    // Shaded draws no lines. ShadedWithBoundaries adds the box's 12 straight edges at 2 vertices
    // each.
    EXPECT_EQ(scene.Impl()->Prepared()->lineVertices.size(), 12u * 2u); // 12 straight edges
    EXPECT_NEAR(scene.Impl()->Prepared()->bounds.max.z, 30.0, 1e-4);
}

// Nodes made from the same representation handle point to one geometry object. An equal but
// separate representation gets its own.
TEST(ModelPrs_SceneNodeFactory, NodesOfOneRepresentationShareOneGeometry) {
    ModelPrs_SceneNodeFactory factory;
    const ModelData_BRepRepresentation box = MakeBoxBRep(10, 10, 10);
    const ModelPrs_SceneNode first = factory.CreateNode(box);
    const ModelPrs_SceneNode second = factory.CreateNode(box);
    const ModelPrs_SceneNode other = factory.CreateNode(MakeBoxBRep(10, 10, 10));
    EXPECT_EQ(internal::NodeImpl(first)->geometry, internal::NodeImpl(second)->geometry);
    EXPECT_NE(internal::NodeImpl(first)->geometry, internal::NodeImpl(other)->geometry);

    // Each placement still draws its own copy.
    ModelPrs_SceneNode root(Base_PublicObject::initialized);
    // Shared geometry is still drawn once per placement: 2 × 12 = 24 triangles, reaching x = 100 +
    // 10 = 110.
    for (const auto& [node, x] : {std::pair{first, 0.0}, std::pair{second, 100.0}}) {
        ModelPrs_SceneNode placed(Base_PublicObject::initialized);
        placed.SetTransformation(Translation(x, 0, 0));
        placed.AddChildNode(node);
        root.AddChildNode(placed);
    }
    EXPECT_EQ(PreparedTriangles(root), 24u);
    EXPECT_NEAR(PreparedBounds(root).max.x, 110.0, 1e-4);
}

// One row: the root's mode, an optional mode on the middle group, and the expected counts for a
// unit box.
struct DisplayModeRow {
    const char* name;
    ModelPrs_DisplayMode root;
    /// The group's own mode, if it sets one.
    std::optional<ModelPrs_DisplayMode> group;
    std::size_t triangles;
    std::size_t edgeVertices;
};

std::ostream& operator<<(std::ostream& out, const DisplayModeRow& row) {
    return out << row.name;
}

class DescendantsDisplayMode : public ::testing::TestWithParam<DisplayModeRow> {};

TEST_P(DescendantsDisplayMode, IsInheritedUnlessTheySetTheirOwn) {
    // root -> group -> B-rep box
    ModelPrs_SceneNodeFactory factory;
    ModelPrs_SceneNode root(Base_PublicObject::initialized);
    ModelPrs_SceneNode group(Base_PublicObject::initialized);
    root.AddChildNode(group);
    group.AddChildNode(factory.CreateNode(MakeBoxBRep(1, 1, 1)));
    root.SetDisplayMode(GetParam().root);
    if (GetParam().group) {
        group.SetDisplayMode(*GetParam().group);
    }
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    scene.AddRoot(root);
    Base_ProgressStatus status;
    ASSERT_TRUE(scene.Update(status));
    EXPECT_EQ(scene.Impl()->Prepared()->triangleIndices.size() / 3, GetParam().triangles);
    EXPECT_EQ(scene.Impl()->Prepared()->lineVertices.size(), GetParam().edgeVertices);
}

// The group inherits edges and gives 12 triangles with 24 edge vertices. A group set to Shaded
// drops the edges. Wireframe under a Shaded root drops the triangles and keeps the 24 edge
// vertices.
INSTANTIATE_TEST_SUITE_P(
    Rows, DescendantsDisplayMode,
    ::testing::Values(
        DisplayModeRow{"InheritedEdges", ModelPrs_DM_ShadedWithBoundaries, std::nullopt, 12, 24},
        DisplayModeRow{"OwnModeWins", ModelPrs_DM_ShadedWithBoundaries, ModelPrs_DM_Shaded, 12, 0},
        DisplayModeRow{"WireframeBelowShaded", ModelPrs_DM_Shaded, ModelPrs_DM_Wireframe, 0, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// A body made only of one edge has no faces, so non-void bounds reaching x = 5 can only come from
// its drawn edge.
TEST(ModelPrs_SceneNodeFactory, FreeEdgesOfAWireBodyAreDrawn) {
    ModelPrs_SceneNodeFactory factory;
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0));
    ModelPrs_SceneNode node = factory.CreateNode(ModelData_BRepRepresentation(edge));
    node.SetDisplayMode(ModelPrs_DM_Wireframe);
    const internal::Bounds bounds = PreparedBounds(node);
    ASSERT_FALSE(bounds.isVoid);
    EXPECT_NEAR(bounds.max.x, 5.0, 1e-6);
}

// A 1×2×3 poly box gives 12 triangles, and its bounds reach y = 2.
TEST(ModelPrs_SceneNodeFactory, PolyNodeDrawsItsTriangleSets) {
    ModelPrs_SceneNodeFactory factory;
    const ModelPrs_SceneNode node = factory.CreateNode(MakeBoxPoly(1, 2, 3));
    EXPECT_EQ(PreparedTriangles(node), 12u);
    EXPECT_NEAR(PreparedBounds(node).max.y, 2.0, 1e-6);
}

// Even in Shaded mode the element's polylines set the bounds, so PMI lines are not switched off
// with edges.
TEST(ModelPrs_SceneNodeFactory, PmiNodeDrawsPolylinesInEveryDisplayMode) {
    ModelPrs_SceneNodeFactory factory;
    ModelPrs_SceneNode node = factory.CreateNode(MakeFrameElement("Frame", 1, 2, 3, 4));
    node.SetDisplayMode(ModelPrs_DM_Shaded);
    const internal::Bounds bounds = PreparedBounds(node);
    EXPECT_NEAR(bounds.min.x, 1.0, 1e-6);
    EXPECT_NEAR(bounds.max.y, 6.0, 1e-6);
    EXPECT_NEAR(bounds.max.z, 3.0, 1e-6);
}

// The sheet graph's root keeps the sheet as its source and has one child. Its bounds reach the
// sheet's width and height.
TEST(ModelPrs_SceneNodeFactory, SheetGraphHoldsPaperAndCurves) {
    const ModelData_Drawing drawing = MakeDrawing(2);
    ModelData_Drawing::SheetIterator sheets(drawing);
    ASSERT_TRUE(sheets.HasNext());
    const ModelData_DrawingSheet sheet = sheets.Next();
    ModelPrs_SceneNodeFactory factory;
    const ModelPrs_SceneNode graph = factory.Impl()->CreateGraph(sheet);
    EXPECT_TRUE(graph.Source().IsSame(sheet));
    EXPECT_EQ(graph.NumberOfChildNodes(), 1u);
    const internal::Bounds bounds = PreparedBounds(graph);
    EXPECT_NEAR(bounds.max.x, sheet.Width(), 1e-4);
    EXPECT_NEAR(bounds.max.y, sheet.Height(), 1e-4);
}

// Null handles of every source kind, and a null sheet, are refused with std::invalid_argument.
TEST(ModelPrs_SceneNodeFactory, NullInputsAreRejected) {
    ModelPrs_SceneNodeFactory factory;
    EXPECT_THROW(factory.CreateNode(ModelData_Part()), std::invalid_argument);
    EXPECT_THROW(factory.CreateNode(ModelData_PolyRepresentation()), std::invalid_argument);
    EXPECT_THROW(factory.CreateNode(ModelData_PMIGraphicalElement()), std::invalid_argument);
    EXPECT_THROW(factory.Impl()->CreateGraph(ModelData_DrawingSheet()), std::invalid_argument);
}

// The polyline is added after the node is made and still shows at the first Update, so the node
// reads its source then.
TEST(ModelPrs_SceneNodeFactory, ChangesToTheSourceShowAtTheFirstUpdate) {
    ModelPrs_SceneNodeFactory factory;
    ModelData_PMIGraphicalElement element{Base_UTF16String("Late")};
    const ModelPrs_SceneNode node = factory.CreateNode(element);
    element.AddPolyline({{0, 0, 0}, {9, 0, 0}});
    EXPECT_NEAR(PreparedBounds(node).max.x, 9.0, 1e-6);
}

} // namespace
} // namespace velmor
