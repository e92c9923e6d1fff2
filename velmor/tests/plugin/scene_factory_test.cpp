// Scene graphs the model scene factory builds from small models.
#include "SceneGraphText.hxx"

#include <Image_ModelSceneNodeFactory.hxx>
#include <Image_ModelSceneVisitors.hxx>
#include <Image_ScrambledText.hxx>

#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/ModelData_RepresentationNameSelector.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace velmor {
namespace {

using internal::Image_ModelSceneNodeFactory;
using testing::GraphText;
namespace ts = testsupport;

// A unit box mesh with a chosen name, so the graph text shows which representation each node came
// from.
ModelData_PolyRepresentation NamedPoly(const std::string& name) {
    ModelData_PolyRepresentation poly = ts::MakeBoxPoly(1, 1, 1);
    poly.SetName(Base_UTF16String(name));
    return poly;
}

ModelData_BRepRepresentation NamedBRep(const std::string& name) {
    ModelData_BRepRepresentation brep = ts::MakeBoxBRep(1, 1, 1);
    brep.SetName(Base_UTF16String(name));
    return brep;
}

// Part "P" whose representations are offered in this order: B-rep "b",
// poly "p20" under 0x20, poly "p10" under 0x10, unregistered poly "loose",
// poly "p40" under 0x40.
ModelData_Part MakeFullPart() {
    ModelData_Part part(Base_UTF16String("P"));
    part.SetBRepRepresentation(NamedBRep("b"));
    part.SetPolyRepresentation(ModelData_RM_MediumPoly, NamedPoly("p20"));
    part.SetPolyRepresentation(ModelData_RM_FinePoly, NamedPoly("p10"));
    part.AddPolyRepresentation(NamedPoly("loose"));
    // p40 is registered after "loose", which is what puts it last in the offered order.
    part.SetPolyRepresentation(ModelData_RM_CoarsePoly, NamedPoly("p40"));
    return part;
}

// Returned as the base type, which is what factory.representationSelector takes.
std::shared_ptr<ModelData_RepresentationSelector> MaskSelector(int mask) {
    return std::make_shared<ModelData_RepresentationMaskSelector>(mask);
}

std::shared_ptr<ModelData_RepresentationSelector> NameSelector(const std::string& name) {
    return std::make_shared<ModelData_RepresentationNameSelector>(Base_UTF16String(name));
}

// Sets up a fresh factory, renders its graph as text and, when a camera pointer is given, copies
// out the PMI camera the factory found. A null pointer skips the copy.
std::string BuildGraph(const ModelData_Model& model,
                       std::shared_ptr<ModelData_RepresentationSelector> selector,
                       bool showPMI = false, ModelData_PMICamera* camera = nullptr) {
    Image_ModelSceneNodeFactory factory;
    factory.showPMI = showPMI;
    factory.representationSelector = std::move(selector);
    const std::string text = GraphText(factory.CreateGraph(model));
    if (camera) {
        *camera = factory.pmiCamera;
    }
    return text;
}

// Even with PMI on and every mask bit set, an empty model gives a non-null root with no children
// and no camera.
TEST(ModelSceneFactory, EmptyModelGivesTheRootAlone) {
    Image_ModelSceneNodeFactory factory;
    factory.showPMI = true;
    factory.representationSelector = MaskSelector(0x71);
    const ModelPrs_SceneNode root = factory.CreateGraph(ModelData_Model());
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(root.NumberOfChildNodes(), 0u);
    EXPECT_TRUE(factory.pmiCamera.IsNull());
}

struct SelectionRow {
    const char* name;
    std::shared_ptr<ModelData_RepresentationSelector> selector;
    const char* graph;
};

TEST(ModelSceneFactory, SelectorsChooseRepresentationNodes) {
    // With 0x71, only the first accepted representation becomes a node. Other masks take every
    // accepted one in offered order, so 0x70 gives p20 p10 p40 and 0x41 gives b p40. "loose" has
    // no mask bit, so only a name selector reaches it. No bits, an unknown name or no selector
    // leave the part with no children.
    const std::vector<SelectionRow> rows = {
        {"B-rep mask: the B-rep only", MaskSelector(0x01), "*(P(b))"},
        {"all: only the first offered", MaskSelector(0x71), "*(P(b))"},
        {"0x10: the one registered under it", MaskSelector(0x10), "*(P(p10))"},
        {"0x20", MaskSelector(0x20), "*(P(p20))"},
        {"0x40", MaskSelector(0x40), "*(P(p40))"},
        {"poly bits without the B-rep: every poly", MaskSelector(0x70), "*(P(p20 p10 p40))"},
        {"B-rep and 0x40", MaskSelector(0x41), "*(P(b p40))"},
        {"no bits", MaskSelector(0), "*(P)"},
        {"name of an unregistered poly", NameSelector("loose"), "*(P(loose))"},
        {"name of the B-rep", NameSelector("b"), "*(P(b))"},
        {"unknown name", NameSelector("nothing"), "*(P)"},
        {"no selector", nullptr, "*(P)"},
    };
    for (const SelectionRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BuildGraph(ts::MakeModel({MakeFullPart()}), row.selector), row.graph);
    }
}

TEST(ModelSceneFactory, AllMaskSkipsRejectedRepresentationsBeforeTheFirstNode) {
    // The unregistered poly comes first and has mask 0: it is rejected, so
    // the B-rep after it is still the first node.
    ModelData_Part part(Base_UTF16String("P"));
    part.AddPolyRepresentation(NamedPoly("loose"));
    part.SetBRepRepresentation(NamedBRep("b"));
    part.SetPolyRepresentation(ModelData_RM_FinePoly, NamedPoly("p10"));
    // 0xF1, which adds a bit beyond 0x71, follows the same first-node rule.
    EXPECT_EQ(BuildGraph(ts::MakeModel({part}), MaskSelector(0x71)), "*(P(b))");
    EXPECT_EQ(BuildGraph(ts::MakeModel({part}), MaskSelector(0xF1)), "*(P(b))");
}

// Top holds Box and Inner, and Inner holds Mesh. Box is also a root in its own right, so it
// appears twice: under instance i1 and at the top level.
TEST(ModelSceneFactory, ElementsNestAsTheTraversalNestsThem) {
    ModelData_Part box(ts::MakeBoxBRep(1, 1, 1), Base_UTF16String("Box"));
    ModelData_Part mesh(Base_UTF16String("Mesh"));
    mesh.SetPolyRepresentation(ModelData_RM_FinePoly, NamedPoly("m"));
    ModelData_Assembly inner(Base_UTF16String("Inner"));
    inner.AddInstance(mesh, gp_Trsf(), Base_UTF16String("i3"));
    ModelData_Assembly top(Base_UTF16String("Top"));
    top.AddInstance(box, gp_Trsf(), Base_UTF16String("i1"));
    top.AddInstance(inner, gp_Trsf(), Base_UTF16String("i2"));
    const ModelData_Model model = ts::MakeModel({top, box});
    EXPECT_EQ(BuildGraph(model, MaskSelector(0x71)),
              "*(Top(i1(Box(?)) i2(Inner(i3(Mesh(m))))) Box(?))");
}

// A mask is found by comparing the object itself with those registered on the part. A new poly
// with the same name and content as p10 gets 0, as does an empty poly on an empty part.
TEST(ModelSceneFactory, PolyMaskOfComparesObjectsNotContents) {
    const ModelData_Part part = MakeFullPart();
    EXPECT_EQ(internal::PolyMaskOf(part, part.PolyRepresentation(ModelData_RM_FinePoly)), 0x10);
    EXPECT_EQ(internal::PolyMaskOf(part, part.PolyRepresentation(ModelData_RM_MediumPoly)), 0x20);
    EXPECT_EQ(internal::PolyMaskOf(part, part.PolyRepresentation(ModelData_RM_CoarsePoly)), 0x40);
    EXPECT_EQ(internal::PolyMaskOf(part, NamedPoly("p10")), 0);
    EXPECT_EQ(internal::PolyMaskOf(ModelData_Part(Base_UTF16String("empty")),
                                   ModelData_PolyRepresentation()),
              0);
    const std::vector<ModelData_RepresentationMask> expected = {
        ModelData_RM_FinePoly, ModelData_RM_MediumPoly, ModelData_RM_CoarsePoly};
    EXPECT_EQ(internal::PolyMasks(), expected);
    // PolyMasks returns the same object on each call, ordered fine 0x10, medium 0x20, coarse 0x40.
    EXPECT_EQ(&internal::PolyMasks(), &internal::PolyMasks());
}

// A selector of a kind the factory does not know.
class OtherSelector : public ModelData_RepresentationSelector {
public:
    // The 7 is only passed to the base constructor, and IsEqual never matches.
    OtherSelector() : ModelData_RepresentationSelector(7) {}
    bool IsEqual(const ModelData_RepresentationSelector&) const override { return false; }
};

TEST(ModelSceneFactory, IsAcceptedByKind) {
    const ModelData_PolyRepresentation poly = NamedPoly("x");
    const ModelData_RepresentationMaskSelector all(0x71);
    // The sign bit is set together with 0x10. Acceptance depends on the bits shared with the
    // item's mask (0x80000010 & 0x10 = 0x10), so the negative value of the whole mask does not
    // cause a refusal.
    const ModelData_RepresentationMaskSelector signBit(static_cast<int>(0x80000010u));
    const ModelData_RepresentationNameSelector byName(Base_UTF16String("x"));
    const OtherSelector other;
    struct Row {
        const char* name;
        const ModelData_RepresentationSelector* selector;
        int mask;
        bool accepted;
    } rows[] = {
        {"mask hit", &all, 0x10, true},
        {"mask miss", &all, 0, false},
        {"common bits are positive", &signBit, 0x10, true},
        {"name hit", &byName, 0, true},
        {"unknown kind", &other, 0x10, false},
        {"no selector", nullptr, 0x10, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(internal::IsAccepted(poly, row.mask, row.selector), row.accepted);
    }
    // A name selector accepts by name alone: "x" passes with mask 0, and "y" fails.
    EXPECT_FALSE(internal::IsAccepted(NamedPoly("y"), 0, &byName));
}

// --------------------------------------------------------------------------
// PMI

ModelData_Part PartWithPMI(const std::string& name, const ModelData_PMITable& table) {
    ModelData_Part part(ts::MakeBoxBRep(1, 1, 1), Base_UTF16String(name));
    part.SetPMI(table);
    return part;
}

// With PMI off, even two tables give no PMI nodes, no camera and no warning.
TEST(ModelSceneFactory, PMIOffCollectsNothing) {
    const ModelData_PMICamera camera = ts::MakeCamera({1, 2, 3}, {0, 0, 0});
    const ModelData_PMITable table = ts::MakePMITable({ts::MakeSavedView("V", 2, camera)});
    Base_LoggerCapture log;
    ModelData_PMICamera found;
    EXPECT_EQ(BuildGraph(ts::MakeModel({PartWithPMI("A", table), PartWithPMI("B", table)}),
                         MaskSelector(0x01), false, &found),
              "*(A(?) B(?))");
    EXPECT_TRUE(found.IsNull());
    EXPECT_TRUE(log.Records().empty());
}

TEST(ModelSceneFactory, FirstViewWithElementsBecomesNodesAndGivesTheCamera) {
    const ModelData_PMICamera first = ts::MakeCamera({9, 9, 9}, {0, 0, 0});
    const ModelData_PMICamera second = ts::MakeCamera({1, 2, 3}, {4, 5, 6});
    const ModelData_PMICamera third = ts::MakeCamera({7, 7, 7}, {0, 0, 0});
    const ModelData_PMITable table = ts::MakePMITable({
        ModelData_PMISavedView(),             // null view: skipped
        ts::MakeSavedView("Empty", 0, first), // no elements: skipped
        ts::MakeSavedView("Second", 3, second, 1),
        ts::MakeSavedView("Third", 2, third),
    });
    ModelData_PMICamera found;
    // Only "Second" is drawn. Its elements become siblings of the part under the root, and its
    // camera is the one found. "Third" is never reached.
    EXPECT_EQ(
        BuildGraph(ts::MakeModel({PartWithPMI("A", table)}), MaskSelector(0x01), true, &found),
        "*(A(?) Second.0 Second.1 Second.2)");
    EXPECT_TRUE(found.IsSame(second));
}

// "Nulls" has no element worth drawing but still ends the search, so "Later" is ignored and no
// camera is set.
TEST(ModelSceneFactory, ViewWithOnlyNullElementsEndsTheSearch) {
    const ModelData_PMICamera nullsCamera = ts::MakeCamera({1, 1, 1}, {0, 0, 0});
    const ModelData_PMITable table = ts::MakePMITable({
        ts::MakeSavedView("Nulls", 0, nullsCamera, 2),
        ts::MakeSavedView("Later", 3, ts::MakeCamera({2, 2, 2}, {0, 0, 0})),
    });
    ModelData_PMICamera found;
    EXPECT_EQ(
        BuildGraph(ts::MakeModel({PartWithPMI("A", table)}), MaskSelector(0x01), true, &found),
        "*(A(?))");
    EXPECT_TRUE(found.IsNull());
}

// A table on an assembly counts like one on a part, and its element nodes go at the root level
// after the assembly.
TEST(ModelSceneFactory, TableOnAnAssemblyOrInstanceCountsToo) {
    const ModelData_PMITable table = ts::MakePMITable({ts::MakeSavedView("V", 1)});
    ModelData_Assembly assembly(Base_UTF16String("Asm"));
    assembly.AddInstance(ModelData_Part(ts::MakeBoxBRep(1, 1, 1), Base_UTF16String("A")), gp_Trsf(),
                         Base_UTF16String("I"));
    assembly.SetPMI(table);
    EXPECT_EQ(BuildGraph(ts::MakeModel({assembly}), MaskSelector(0x01), true),
              "*(Asm(I(A(?))) V.0)");
}

struct WarningRow {
    const char* name;
    ModelData_Model model;
};

// Each row must produce no nodes from either view, no camera and exactly one log record.
TEST(ModelSceneFactory, MoreThanOneTableWarnsAndMakesNoPMINodes) {
    const ModelData_PMICamera camera = ts::MakeCamera({1, 2, 3}, {0, 0, 0});
    const ModelData_PMITable table = ts::MakePMITable({ts::MakeSavedView("V", 2, camera)});
    const ModelData_PMITable other = ts::MakePMITable({ts::MakeSavedView("W", 2, camera)});
    // One part with a table, placed twice: the traversal visits it twice.
    const ModelData_Part shared = PartWithPMI("S", table);
    const std::vector<WarningRow> rows = {
        {"two elements with a table each",
         ts::MakeModel({PartWithPMI("A", table), PartWithPMI("B", other)})},
        {"one table visited twice", ts::MakeModel({ts::MakeAssembly("Asm", {shared, shared})})},
    };
    for (const WarningRow& row : rows) {
        SCOPED_TRACE(row.name);
        Base_LoggerCapture log;
        Image_ModelSceneNodeFactory factory;
        factory.showPMI = true;
        factory.representationSelector = MaskSelector(0x01);
        const ModelPrs_SceneNode root = factory.CreateGraph(row.model);
        EXPECT_EQ(GraphText(root).find("V."), std::string::npos) << GraphText(root);
        EXPECT_EQ(GraphText(root).find("W."), std::string::npos) << GraphText(root);
        EXPECT_TRUE(factory.pmiCamera.IsNull());

        // Every field of the captured record, including level 0, function name, line and file
        // name, is checked exactly as the logger receives it.
        const std::vector<Base_LoggerRecord> records = log.Records();
        ASSERT_EQ(records.size(), 1u);
        const Base_LoggerRecord& record = records[0];
        EXPECT_EQ(record.level, 0);
        EXPECT_EQ(record.message.ToUTF8(),
                  "Export to image: number of PMI tables is greater than 1. PMI not exported");
        EXPECT_EQ(record.functionName,
                  "void __cdecl velmor::internal::CreateNodeElementsVisitor::CreatePMINodes(void)");
        EXPECT_EQ(record.line, 271);
        EXPECT_EQ(record.fileName.size(), 120u);
        EXPECT_NE(record.fileName.find("Image_ModelSceneNodeFactory"), std::string::npos);
    }
}

// A threshold of -1 makes the logger refuse the level 0 warning. The old threshold is restored
// before the check so later tests log normally.
TEST(ModelSceneFactory, WarningIsNotLoggedWhenTheLoggerRefusesLevelZero) {
    Base_Logger& logger = Base_Logger::GlobalInstance();
    const int threshold = logger.Threshold();
    logger.SetThreshold(-1);
    Base_LoggerCapture log;
    const ModelData_PMITable table = ts::MakePMITable({ts::MakeSavedView("V", 1)});
    BuildGraph(ts::MakeModel({PartWithPMI("A", table), PartWithPMI("B", table)}),
               MaskSelector(0x01), true);
    logger.SetThreshold(threshold);
    EXPECT_TRUE(log.Records().empty());
}

TEST(ScrambledText, KeepsOnlyScrambledBytesAndRestoresWithATerminator) {
    // Image_ScrambledText<6> keeps five bytes: the template size counts the terminator, but Size
    // does not. Byte i is stored as the character XORed with i and 0x3D, so 'h' at index 0 becomes
    // 0x68 ^ 0x3D = 0x55.
    constexpr internal::Image_ScrambledText<6> text("hello");
    static_assert(text.Size() == 5, "five bytes without the terminator");
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(text.Bytes()[i]),
                  static_cast<unsigned char>("hello"[i] ^ i ^ 0x3D));
    }
    // Restore gives six characters, the five unscrambled bytes plus a terminating zero, so data()
    // reads as a C string.
    const auto plain = text.Restore();
    EXPECT_EQ(plain.size(), 6u);
    EXPECT_STREQ(plain.data(), "hello");
}

} // namespace
} // namespace velmor
