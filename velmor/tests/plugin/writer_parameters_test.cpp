// Image writer parameters: initial values, storage and sharing.
#include <Image_WriterParameters.hxx>
#include <Image_WriterParametersImpl.hxx>

#include <gtest/gtest.h>

#include <cstdint>

namespace velmor {
namespace {

using internal::Image_WriterParametersImpl;

// Beyond the public getters, the object behind the handle is checked through dynamic_cast, which
// gives null unless Impl() points to an Image_WriterParametersImpl. Its reserved, display-mode and
// projection fields must hold exactly these starting values, and no representation selector may be
// set.
TEST(WriterParameters, NewParametersHoldTheInitialValues) {
    const Image_WriterParameters parameters;
    EXPECT_EQ(parameters.Width(), 1024u);
    EXPECT_EQ(parameters.Height(), 1024u);
    EXPECT_EQ(parameters.BackgroundColor(), ModelData_Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(parameters.ShowPMI());

    auto impl = dynamic_cast<Image_WriterParametersImpl*>(parameters.Impl());
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(impl->reserved1, 0);
    EXPECT_EQ(impl->reserved2, -1);
    EXPECT_EQ(impl->reserved3, 19);
    EXPECT_FALSE(impl->representationSelector);
    EXPECT_EQ(impl->displayMode, 100);
    EXPECT_EQ(impl->cameraProjectionType, 0);
    EXPECT_EQ(sizeof(Image_WriterParameters), 16u);
}

// Sizes are kept as full 64-bit values. Zero is not replaced here, and (1 << 32) + 5 keeps its
// high bit, whereas Transfer later substitutes 1024 for a zero and takes only the low 32 bits. All
// rows reuse one object, so each pair overwrites the one before it.
TEST(WriterParameters, ValuesAreStoredUnchanged) {
    struct Row {
        std::uint64_t width;
        std::uint64_t height;
    } rows[] = {{0, 300}, {301, 7}, {(std::uint64_t{1} << 32) + 5, 0xFFFFFFFFFFFFFFFFu}};
    Image_WriterParameters parameters;
    for (const Row& row : rows) {
        parameters.SetWidth(row.width);
        parameters.SetHeight(row.height);
        EXPECT_EQ(parameters.Width(), row.width);
        EXPECT_EQ(parameters.Height(), row.height);
    }
    parameters.SetBackgroundColor(ModelData_Color(0.25f, 0.5f, 0.75f, 0.125f));
    EXPECT_EQ(parameters.BackgroundColor(), ModelData_Color(0.25f, 0.5f, 0.75f, 0.125f));
    parameters.SetShowPMI(true);
    EXPECT_TRUE(parameters.ShowPMI());
}

// Assignment drops second's own object and shares first's, which gives a use count of 2. Copy
// construction then adds a third handle, for a count of 3. A const handle does not make the shared
// object const, so third can still change displayMode for all three handles.
TEST(WriterParameters, CopiesAndAssignedHandlesShareOneObject) {
    Image_WriterParameters first;
    Image_WriterParameters second;
    EXPECT_NE(first.Impl(), second.Impl());

    second = first;
    EXPECT_EQ(first.Impl(), second.Impl());
    EXPECT_EQ(first.SharedImpl().use_count(), 2);
    second.SetWidth(77);
    EXPECT_EQ(first.Width(), 77u);
    first.SetShowPMI(true);
    EXPECT_TRUE(second.ShowPMI());

    const Image_WriterParameters third(first);
    third.ImageImpl()->displayMode = 2;
    EXPECT_EQ(second.ImageImpl()->displayMode, 2);
    EXPECT_EQ(first.SharedImpl().use_count(), 3);
}

// Creating a handle allocates its object, so the live count rises. Leaving the inner scope only
// drops second's reference, because first still holds the shared object. The last check shows
// nothing is left once every handle is gone.
TEST(WriterParameters, TheLastHandleReleasesTheObject) {
    const std::size_t before = velmor_live_allocations();
    {
        Image_WriterParameters first;
        EXPECT_GT(velmor_live_allocations(), before);
        {
            Image_WriterParameters second;
            second = first;
        }
        // The second handle's own object went when it was replaced.
        Image_WriterParameters again;
        again = first;
        EXPECT_EQ(first.Width(), 1024u);
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}

} // namespace
} // namespace velmor
