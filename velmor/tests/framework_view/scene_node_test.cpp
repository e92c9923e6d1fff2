/*
 * Checks ModelPrs_SceneNode and ModelPrs_Scene handles. A null node reads as empty, and only some
 * changes to it throw. Children keep their order and are shared, not copied. AddChildNode refuses
 * null, self and cyclic links and leaves the graph unchanged. A scene owns an implementation
 * placed in framework-heap memory, keeps roots unique, and keeps its prepared frame when an update
 * is cancelled.
 */
#include <velmor/Base_Memory.hxx>
#include <velmor/Base_ProgressStatus.hxx>
#include <velmor/ModelPrs_Scene.hxx>
#include <velmor/ModelPrs_SceneImpl.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace velmor {
namespace {

ModelPrs_SceneNode NewNode() {
    return ModelPrs_SceneNode(Base_PublicObject::initialized);
}

// Reads on a null handle return empty values, and SetDisplayMode on it is ignored rather than
// refused.
TEST(ModelPrs_SceneNode, DefaultHandleIsNullAndReadsAsEmpty) {
    ModelPrs_SceneNode node;
    EXPECT_TRUE(node.IsNull());
    EXPECT_EQ(node.NumberOfChildNodes(), 0u);
    EXPECT_TRUE(node.ChildNodes().empty());
    EXPECT_FALSE(node.HasGeometry());
    EXPECT_TRUE(node.Source().IsNull());
    node.SetDisplayMode(ModelPrs_DM_Wireframe); // nothing to change
    EXPECT_FALSE(node.HasDisplayMode());
}

// Unlike SetDisplayMode, these changes throw std::logic_error on a null node.
TEST(ModelPrs_SceneNode, ModifyingANullNodeIsAnError) {
    ModelPrs_SceneNode node;
    EXPECT_THROW(node.AddChildNode(NewNode()), std::logic_error);
    EXPECT_THROW(node.SetTransformation(gp_Trsf()), std::logic_error);
}

TEST(ModelPrs_SceneNode, ChildrenKeepTheirOrderAndAreSharedNotCopied) {
    ModelPrs_SceneNode root = NewNode();
    ModelPrs_SceneNode a = NewNode(), b = NewNode();
    root.AddChildNode(a);
    root.AddChildNode(b);
    // Children are kept as listed, so a repeated child is stored, and drawn, twice.
    root.AddChildNode(a); // the same node twice is allowed: drawn twice
    const auto children = root.ChildNodes();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_TRUE(children[0].IsSame(a));
    EXPECT_TRUE(children[1].IsSame(b));
    EXPECT_TRUE(children[2].IsSame(a));

    // A change made through b shows through root's list, so the list holds the same node, not a
    // copy.
    b.AddChildNode(NewNode());
    EXPECT_EQ(root.ChildNodes()[1].NumberOfChildNodes(), 1u);

    // One RemoveChildNode takes out both entries for a, leaving b alone. A second call finds
    // nothing and returns false.
    EXPECT_TRUE(root.RemoveChildNode(a));
    EXPECT_EQ(root.NumberOfChildNodes(), 1u);
    EXPECT_FALSE(root.RemoveChildNode(a));
}

/// A chain root -> middle -> leaf, and the child a case adds to one of them.
struct Chain {
    ModelPrs_SceneNode root = NewNode();
    ModelPrs_SceneNode middle = NewNode();
    ModelPrs_SceneNode leaf = NewNode();
    Chain() {
        root.AddChildNode(middle);
        middle.AddChildNode(leaf);
    }
};

struct RefusedChildCase {
    const char* name;
    /// Adds the refused child to a node of the chain.
    std::function<void(Chain&)> add;
};

std::ostream& operator<<(std::ostream& out, const RefusedChildCase& c) {
    return out << c.name;
}

class SceneNodeRefusesChild : public ::testing::TestWithParam<RefusedChildCase> {};

// Every refused add throws std::invalid_argument and leaves the chain's child counts as the
// constructor set them.
TEST_P(SceneNodeRefusesChild, AndLeavesTheGraphAsItWas) {
    Chain chain;
    EXPECT_THROW(GetParam().add(chain), std::invalid_argument);
    EXPECT_EQ(chain.root.NumberOfChildNodes(), 1u);
    EXPECT_EQ(chain.middle.NumberOfChildNodes(), 1u);
    EXPECT_EQ(chain.leaf.NumberOfChildNodes(), 0u);
}

// Null, self, and links that would close a loop (middle or root below leaf) are all refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneNodeRefusesChild,
    ::testing::Values(
        RefusedChildCase{"NullChild", [](Chain& c) { c.root.AddChildNode(ModelPrs_SceneNode()); }},
        RefusedChildCase{"Itself", [](Chain& c) { c.root.AddChildNode(c.root); }},
        RefusedChildCase{"ParentBelowItsChild", [](Chain& c) { c.leaf.AddChildNode(c.middle); }},
        RefusedChildCase{"RootBelowALeaf", [](Chain& c) { c.leaf.AddChildNode(c.root); }}),
    [](const auto& info) { return std::string(info.param.name); });

// With no mode of its own a node reports Shaded, but HasDisplayMode stays false.
TEST(ModelPrs_SceneNode, DisplayModeAndTransformationAreStored) {
    ModelPrs_SceneNode node = NewNode();
    EXPECT_FALSE(node.HasDisplayMode());
    EXPECT_EQ(node.DisplayMode(), ModelPrs_DM_Shaded);
    node.SetDisplayMode(ModelPrs_DM_ShadedWithBoundaries);
    EXPECT_TRUE(node.HasDisplayMode());
    EXPECT_EQ(node.DisplayMode(), ModelPrs_DM_ShadedWithBoundaries);

    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(1, 2, 3));
    node.SetTransformation(shift);
    EXPECT_DOUBLE_EQ(node.Transformation().TranslationPart().Z(), 3.0);
}

// The implementation is placement-constructed in velmor_malloc memory and handed to the scene.
// Once the scene is gone the live allocation count is back where it started, so the scene destroys
// and frees it.
TEST(ModelPrs_Scene, OwnsAnImplementationFromTheFrameworkHeap) {
    const std::size_t before = velmor_live_allocations();
    {
        void* memory = velmor_malloc(sizeof(internal::ModelPrs_SceneImpl));
        ASSERT_NE(memory, nullptr);
        auto* impl = new (memory) internal::ModelPrs_SceneImpl();
        ModelPrs_Scene scene(impl);
        EXPECT_EQ(scene.Impl(), impl);
        scene.AddRoot(NewNode());
        Base_ProgressStatus status;
        // Update followed by Wait leaves the status at 100.
        EXPECT_TRUE(scene.Update(status));
        scene.Wait();
        EXPECT_FLOAT_EQ(status.Value(), 100.0f);
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}

// Adding the same root twice keeps one. Null roots and a null implementation pointer throw
// std::invalid_argument, and a null scene refuses AddRoot with std::logic_error.
TEST(ModelPrs_Scene, RootsAreUniqueAndNullsRejected) {
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    ModelPrs_SceneNode a = NewNode();
    scene.AddRoot(a);
    scene.AddRoot(a);
    EXPECT_EQ(scene.Roots().size(), 1u);
    EXPECT_THROW(scene.AddRoot(ModelPrs_SceneNode()), std::invalid_argument);
    EXPECT_TRUE(scene.RemoveRoot(a));
    EXPECT_TRUE(scene.Roots().empty());
    EXPECT_THROW(ModelPrs_Scene(static_cast<internal::ModelPrs_SceneImpl*>(nullptr)),
                 std::invalid_argument);
    ModelPrs_Scene null;
    EXPECT_THROW(null.AddRoot(a), std::logic_error);
}

// A cancelled Update returns false and leaves the earlier prepared frame as the same object.
TEST(ModelPrs_Scene, ACancelledUpdateKeepsWhatWasPreparedBefore) {
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    scene.AddRoot(NewNode());
    Base_ProgressStatus first;
    ASSERT_TRUE(scene.Update(first));
    const auto prepared = scene.Impl()->Prepared();
    ASSERT_TRUE(prepared);

    Base_ProgressStatus cancelled;
    cancelled.Cancel();
    EXPECT_FALSE(scene.Update(cancelled));
    EXPECT_EQ(scene.Impl()->Prepared(), prepared);
}

} // namespace
} // namespace velmor
