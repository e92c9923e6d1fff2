// The writer as an object of the framework: what it answers the framework's
// queries, how it shares its settings, and that it gives back all it took
// from the framework's heap.
#include "ImageTestSupport.hxx"
#include "WriterTestSupport.hxx"

#include <Image_Writer.hxx>
#include <Image_WriterParametersImpl.hxx>
#include <Image_Writer_Private.hxx>

#include <velmor/Base_Memory.hxx>
#include <velmor/ModelData_BIMModel.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace velmor {
namespace {

using internal::Image_Writer_Private;
using testing::BoxModel;
using testing::PrivateOf;
using testing::SmallRed;
using testing::TestFolder;
using testing::ThrowingSelector;
namespace ts = testsupport;

// A fresh writer holds no picture yet, and its parameters start at the initial values, such as
// width 1024. Parameters() returns a reference to the very object held in the private part, so a
// setting made through either one is seen by both. Transfer answers a BIM model with false instead
// of rendering it.
TEST(ImageWriter, NewWriterAnswersTheFrameworkQueries) {
    Image_Writer writer;
    Image_Writer_Private& impl = PrivateOf(writer);
    EXPECT_EQ(sizeof(Image_Writer), 16u);
    EXPECT_FLOAT_EQ(impl.NumericHint(), 10.0f);
    const Image_Writer_Private::MaskList masks = impl.RepresentationMasks();
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(masks.front(), 113u);
    EXPECT_TRUE(impl.pixMap.IsNull());
    EXPECT_EQ(writer.Parameters().Width(), 1024u);
    EXPECT_EQ(&writer.Parameters(), &impl.parameters);
    EXPECT_FALSE(writer.Transfer(ModelData_BIMModel(Base_UTF16String("bim"))));
}

// Assignment makes the writer's parameters a second handle onto the object behind shared, not a
// copy of it. A width written into the implementation through the const handle shared therefore
// shows up at once in the writer's Width().
TEST(ImageWriter, AssignedParametersAreShared) {
    Image_Writer writer;
    const Image_WriterParameters shared = SmallRed(10, 20);
    writer.Parameters() = shared;
    EXPECT_EQ(writer.Parameters().Impl(), shared.Impl());
    shared.ImageImpl()->width = 33;
    EXPECT_EQ(writer.Parameters().Width(), 33u);
}

// The heap count is read only after the warm-up, so allocations the framework keeps for the whole
// process are not counted. The measured block then runs several paths: a success, a failed write
// to an unknown extension, a PMI render, a Transfer ended by an exception and an oversized render
// that returns false. Each of them must hand back what it took once the writer is destroyed.
TEST(ImageWriter, FrameworkHeapIsBackToItsStartAfterwards) {
    TestFolder folder;
    // Let the framework build what it keeps for the whole process first.
    {
        Image_Writer warmUp;
        warmUp.Parameters() = SmallRed(8, 8);
        ASSERT_TRUE(warmUp.Transfer(BoxModel()));
    }
    const std::size_t before = velmor_live_allocations();
    {
        Image_Writer writer;
        writer.Parameters() = SmallRed(16, 16);
        ASSERT_TRUE(writer.Transfer(ts::MakeMixedAssemblyModel()));
        ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("a.png"))));
        EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("a.xyz"))));
        writer.Parameters().SetShowPMI(true);
        ASSERT_TRUE(writer.Transfer(BoxModel()));
        writer.Parameters().ImageImpl()->representationSelector =
            std::make_shared<ThrowingSelector>();
        EXPECT_THROW(writer.Transfer(BoxModel()), std::runtime_error);
        // The selector is cleared so that the next Transfer reaches the size check instead of
        // throwing again. That way the false-returning failure path is also measured.
        writer.Parameters().ImageImpl()->representationSelector.reset();
        writer.Parameters().SetWidth(0xFFFFFFFFu);
        writer.Parameters().SetHeight(0xFFFFFFFFu);
        EXPECT_FALSE(writer.Transfer(BoxModel()));
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}

} // namespace
} // namespace velmor
