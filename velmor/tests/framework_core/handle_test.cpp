/*
 * Checks the framework heap counter and the reference-counted handles built on it. Each test reads
 * velmor_live_allocations before and after a scope, so any block left behind by an allocator, a
 * handle or a model graph shows up as a difference in the count. The handle tests follow RefCount
 * on the shared implementation through copies, moves, assignment and manual Increment/Decrement.
 * They expect the object to be freed when its last share goes, and not before.
 */
#include <velmor/Base_Allocator.hxx>
#include <velmor/Base_Memory.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <vector>

using namespace velmor;

TEST(CoreMemory, LiveCountFollowsMallocAndFree) {
    const std::size_t before = velmor_live_allocations();
    void* a = velmor_malloc(16);
    void* b = velmor_malloc(0); // still a real, distinct block
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(velmor_live_allocations(), before + 2);
    velmor_free(a);
    velmor_free(b);
    // A null pointer passes through velmor_free without changing the live count.
    velmor_free(nullptr);
    EXPECT_EQ(velmor_live_allocations(), before);
}

TEST(CoreMemory, AllocatorAndFrameworkObjectsUseTheFrameworkHeap) {
    const std::size_t before = velmor_live_allocations();
    {
        // The vector's 100 ints go through Base_Allocator as one buffer, so exactly one framework
        // block appears.
        std::vector<int, Base_Allocator<int>> numbers(100, 7);
        EXPECT_EQ(velmor_live_allocations(), before + 1);
        ModelData_Part part{Base_UTF16String("p")};
        // Only "greater" is checked, because a part may take more than one block for itself and
        // its name.
        EXPECT_GT(velmor_live_allocations(), before + 1);
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}

TEST(CoreMemory, AllocatorRefusesImpossibleSizes) {
    Base_Allocator<double> allocator;
    // SIZE_MAX / 4 doubles at 8 bytes each would need about twice SIZE_MAX bytes, so the byte
    // count cannot be formed and allocate must report bad_alloc instead of returning a short
    // block.
    EXPECT_THROW(allocator.allocate(std::size_t(-1) / 4), std::bad_alloc);
}

TEST(CoreHandle, CopiesDenoteTheSameObjectAndCountIt) {
    const std::size_t before = velmor_live_allocations();
    {
        ModelData_Part part{Base_UTF16String("Original")};
        ASSERT_FALSE(part.IsNull());
        EXPECT_EQ(part.Impl()->RefCount(), 1);

        ModelData_Part copy = part;
        EXPECT_TRUE(copy.IsSame(part));
        EXPECT_EQ(copy.Impl(), part.Impl());
        EXPECT_EQ(part.Impl()->RefCount(), 2);

        // The rename made through the copy is read back through the original because both handles
        // hold the one implementation.
        copy.SetName(Base_UTF16String("Renamed"));
        EXPECT_EQ(part.Name(), Base_UTF16String("Renamed"));

        ModelData_Part other{Base_UTF16String("Renamed")};
        EXPECT_FALSE(other.IsSame(part)); // same name, another object

        // Moving hands over the copy's share instead of adding one, so the count stays at 2 (part
        // and moved).
        ModelData_Part moved = std::move(copy);
        EXPECT_TRUE(copy.IsNull());
        EXPECT_EQ(part.Impl()->RefCount(), 2);

        moved = other; // drops its share of part
        // Copy assignment released moved's share of part and took a new share of other.
        EXPECT_EQ(part.Impl()->RefCount(), 1);
        EXPECT_EQ(other.Impl()->RefCount(), 2);
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}

TEST(CoreHandle, ManualIncrementAndDecrementKeepTheObjectAlive) {
    const std::size_t before = velmor_live_allocations();
    internal::Base_HandledObject* raw = nullptr;
    {
        ModelData_Part part{Base_UTF16String("Kept")};
        raw = part.Impl();
        // The extra share is taken by hand, so leaving the scope drops only part's own share and
        // the object survives.
        part.InternalHandle().Increment();
        EXPECT_EQ(raw->RefCount(), 2);
    }
    EXPECT_EQ(raw->RefCount(), 1); // still alive through the manual share
    // Wrapping the raw pointer in a new handle adds that handle's own share on top of the manual
    // one.
    internal::Base_Handle borrowed(raw);
    EXPECT_EQ(raw->RefCount(), 2);
    borrowed.Decrement(); // give back the manual share
    EXPECT_EQ(raw->RefCount(), 1);
    // Reset releases the borrowed handle's share, the last one left, which frees the object and
    // brings the live count back.
    borrowed.Reset();
    EXPECT_EQ(velmor_live_allocations(), before);
}

TEST(CoreHandle, DefaultHandlesAreNullAndSafeToQuery) {
    ModelData_Part part;
    EXPECT_TRUE(part.IsNull());
    // A null handle answers queries with empty results and ignores SetName, but
    // SetBRepRepresentation throws logic_error instead.
    EXPECT_TRUE(part.Name().IsEmpty());
    EXPECT_TRUE(part.BRepRepresentation().IsNull());
    EXPECT_TRUE(part.Representations().empty());
    part.SetName(Base_UTF16String("ignored"));
    EXPECT_TRUE(part.Name().IsEmpty());
    EXPECT_THROW(part.SetBRepRepresentation(testsupport::MakeBoxBRep(1, 1, 1)), std::logic_error);
    // Two null handles compare as the same object.
    EXPECT_TRUE(part.IsSame(ModelData_Part()));
}

TEST(CoreHandle, ModelGraphIsReleasedWithItsLastHandle) {
    const std::size_t before = velmor_live_allocations();
    {
        ModelData_Model model = testsupport::MakeMixedAssemblyModel();
        model.SetDrawing(testsupport::MakeDrawing(2));
        // The model reaches its assemblies, parts and drawing through handles, so dropping the
        // model at the end of the scope must free the whole graph.
        EXPECT_GT(velmor_live_allocations(), before);
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}
