/*
 * Exercises walking and building a model's scene graph: assemblies hold instances, each instance
 * references a part, an assembly or nothing, and a model holds a list of roots. Accept walks the
 * roots in order, depth first, with a VisitEnter/VisitLeave pair around each instance and assembly
 * and one call per part. A shared part is revisited once for each instance of it. A false
 * VisitEnter prunes that element's children and its leave call. Adding or re-pointing instances
 * refuses any reference that would close a cycle, even on graphs with very many paths.
 */
#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>
#include <velmor/testsupport/TraceVisitor.hxx>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmor;
using testsupport::TraceVisitor;
using Trace = std::vector<std::string>;

namespace {
// Shortens the UTF-16 name literals used throughout.
Base_UTF16String U(const char* s) {
    return Base_UTF16String(s);
}

// Root assembly "Top" with instance "i1" of part "A" and instance "i2" of
// sub-assembly "Sub", which holds instance "i3" of "A" again and "i4" of "B".
ModelData_Model NestedModel() {
    ModelData_Part a = testsupport::MakeBoxPart("A");
    ModelData_Part b = testsupport::MakePolyPart("B");
    ModelData_Assembly sub(U("Sub"));
    sub.AddInstance(a, gp_Trsf(), U("i3"));
    sub.AddInstance(b, gp_Trsf(), U("i4"));
    ModelData_Assembly top(U("Top"));
    top.AddInstance(a, gp_Trsf(), U("i1"));
    top.AddInstance(sub, gp_Trsf(), U("i2"));
    return testsupport::MakeModel({top});
}
} // namespace

// Part A appears twice in the trace, once under i1 and once under i3, because the walk follows
// instances and does not skip parts it has already seen.
TEST(CoreModelTraversal, VisitsDepthFirstInInsertionOrderAndSharedPartsPerInstance) {
    TraceVisitor visitor;
    NestedModel().Accept(visitor);
    const Trace expected = {"enter assembly Top",
                            "enter instance i1",
                            "part A",
                            "leave instance i1",
                            "enter instance i2",
                            "enter assembly Sub",
                            "enter instance i3",
                            "part A",
                            "leave instance i3",
                            "enter instance i4",
                            "part B",
                            "leave instance i4",
                            "leave assembly Sub",
                            "leave instance i2",
                            "leave assembly Top"};
    EXPECT_EQ(visitor.Trace(), expected);
}

TEST(CoreModelTraversal, FalseVisitEnterSkipsChildrenAndTheLeave) {
    struct Row {
        const char* skipped;
        Trace expected;
    };
    // Skipping Top leaves only its enter. Skipping i2 keeps its enter but drops Sub and "leave
    // instance i2", and the walk still ends with Top's leave. Skipping Sub drops its children and
    // its leave, while i2's leave still follows.
    const std::vector<Row> rows = {
        {"Top", {"enter assembly Top"}},
        {"i2",
         {"enter assembly Top", "enter instance i1", "part A", "leave instance i1",
          "enter instance i2", "leave assembly Top"}},
        {"Sub",
         {"enter assembly Top", "enter instance i1", "part A", "leave instance i1",
          "enter instance i2", "enter assembly Sub", "leave instance i2", "leave assembly Top"}},
    };
    const ModelData_Model model = NestedModel();
    for (const Row& row : rows) {
        // The visitor is given the name whose VisitEnter returns false.
        TraceVisitor visitor({row.skipped});
        model.Accept(visitor);
        EXPECT_EQ(visitor.Trace(), row.expected) << "skipping " << row.skipped;
    }
}

TEST(CoreModelTraversal, RootsOfEveryKindAreWalkedInOrder) {
    ModelData_Part part = testsupport::MakeBoxPart("P");
    ModelData_Instance instance(part, gp_Trsf(), U("I"));
    ModelData_Assembly empty(U("E"));
    ModelData_Instance dangling(ModelData_SceneGraphElement(), gp_Trsf(), U("D"));
    // A bare part root gives a single "part" line with no enter or leave. The empty assembly and
    // the instance with a null reference each give an enter/leave pair with nothing between.
    ModelData_Model model = testsupport::MakeModel({part, instance, empty, dangling});

    TraceVisitor visitor;
    model.Accept(visitor);
    const Trace expected = {"part P",           "enter instance I", "part P",
                            "leave instance I", "enter assembly E", "leave assembly E",
                            "enter instance D", "leave instance D"};
    EXPECT_EQ(visitor.Trace(), expected);
}

TEST(CoreModelTraversal, EmptyAndNullModelsVisitNothing) {
    TraceVisitor visitor;
    // A default model and one built from nullptr both accept the visitor without making any call.
    ModelData_Model().Accept(visitor);
    ModelData_Model(nullptr).Accept(visitor);
    EXPECT_TRUE(visitor.Trace().empty());
    EXPECT_TRUE(ModelData_Model().IsEmpty());
}

TEST(CoreModelTraversal, CyclesAreRefusedWhenBuilding) {
    ModelData_Assembly outer(U("Outer"));
    ModelData_Assembly inner(U("Inner"));
    outer.AddInstance(inner);
    // Outer already holds inner, so putting outer under inner would close a loop.
    EXPECT_THROW(inner.AddInstance(outer), std::invalid_argument);
    EXPECT_THROW(outer.AddInstance(outer), std::invalid_argument);
    // A null element is refused here, although the instance constructor accepts one as a dangling
    // reference.
    EXPECT_THROW(outer.AddInstance(ModelData_SceneGraphElement()), std::invalid_argument);
    ModelData_Instance viaInstance(outer);
    // The instance wraps outer, so adding it under inner would still close the loop.
    EXPECT_THROW(inner.AddInstance(viaInstance), std::invalid_argument);
    const ModelData_SceneGraphElement& asElement = viaInstance;
    // An element that is itself an instance is refused as the reference of a new instance.
    EXPECT_THROW(ModelData_Instance(asElement, gp_Trsf()), std::invalid_argument);
}

TEST(CoreModelTraversal, CyclesAreRefusedWhenReferencesChange) {
    ModelData_Assembly top(U("Top"));
    ModelData_Assembly sub(U("Sub"));
    ModelData_Instance direct = top.AddInstance(testsupport::MakeBoxPart("P"));
    ModelData_Instance deep = sub.AddInstance(testsupport::MakeBoxPart("Q"));
    top.AddInstance(sub);
    // Direct sits in top, so pointing it at top loops.
    EXPECT_THROW(direct.SetReference(top), std::invalid_argument);
    // Deep sits in sub, which sits in top, so both top and sub are above deep and both are
    // refused.
    EXPECT_THROW(deep.SetReference(top), std::invalid_argument);
    EXPECT_THROW(deep.SetReference(sub), std::invalid_argument);
    EXPECT_EQ(deep.Reference().Name(), U("Q")); // unchanged after a refusal
    ModelData_Assembly other(U("Other"));
    // Other is not above deep, so the change is accepted.
    EXPECT_NO_THROW(deep.SetReference(other));
}

TEST(CoreModelTraversal, DeeplySharedAssembliesAreCheckedQuickly) {
    // Each level holds two instances of the level below: 2^40 paths, 41 elements.
    ModelData_SceneGraphElement level = testsupport::MakeBoxPart("Leaf");
    for (int i = 0; i < 40; ++i) {
        ModelData_Assembly next(U("Level"));
        // Adding the same child twice makes two instances, not a cycle.
        next.AddInstance(level);
        next.AddInstance(level);
        level = next;
    }
    ModelData_Assembly top(U("Top"));
    // A check that followed each path separately would take about 2^40 steps here, whereas
    // visiting each of the 41 elements once stays quick.
    EXPECT_NO_THROW(top.AddInstance(level));
}

TEST(CoreModelTraversal, CombinedVisitorForwardsInstancesAndAssemblies) {
    // The combined visitor gets one VisitEnter/VisitLeave pair for instances and assemblies alike,
    // so its trace names elements without their kind.
    struct Combined : ModelData_Model::CombinedElementVisitor {
        Trace trace;
        void operator()(const ModelData_Part& p) override {
            trace.push_back("part " + p.Name().ToUTF8());
        }
        bool VisitEnter(const ModelData_SceneGraphElement& e) override {
            trace.push_back("enter " + e.Name().ToUTF8());
            // Returning false for i2 prunes Sub and the leave of i2, so the trace goes straight on
            // to Top's leave.
            return e.Name() != Base_UTF16String("i2");
        }
        void VisitLeave(const ModelData_SceneGraphElement& e) override {
            trace.push_back("leave " + e.Name().ToUTF8());
        }
    } visitor;
    NestedModel().Accept(visitor);
    const Trace expected = {"enter Top", "enter i1", "part A", "leave i1", "enter i2", "leave Top"};
    EXPECT_EQ(visitor.trace, expected);
}

TEST(CoreModelTraversal, InstancesKeepTheirPlacement) {
    ModelData_Assembly assembly = testsupport::MakeAssembly(
        "Row", {testsupport::MakeBoxPart("A"), testsupport::MakeBoxPart("B")}, 25.0);
    const std::vector<ModelData_Instance> children = assembly.Instances();
    ASSERT_EQ(children.size(), 2u);
    // MakeAssembly spaces its instances along X, so the second one sits at 25.
    EXPECT_DOUBLE_EQ(children[1].Transformation().TranslationPart().X(), 25.0);
    EXPECT_EQ(children[1].Reference().Name(), U("B"));
    // Casting a reference to the wrong kind gives a null handle rather than throwing.
    EXPECT_TRUE(ModelData_Part::Cast(children[1].Reference()).BRepRepresentation().IsBRep());
    EXPECT_TRUE(ModelData_Assembly::Cast(children[1].Reference()).IsNull());
    EXPECT_TRUE(ModelData_Instance::Cast(children[0]).IsSame(children[0]));
}
