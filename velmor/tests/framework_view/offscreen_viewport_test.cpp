/*
 * Tests the public offscreen viewport through the Render helper, which turns a scene node and
 * RenderOptions into a ModelData_PixMap that PixelAt and CoveredColumns inspect. The default
 * options give a 64 x 64 frame; each test changes only the options it needs, such as projection,
 * antialiasing, background, size, camera placement or whether FitAll runs. Other tests drive
 * ModelPrs_OffscreenViewPort directly to cover renderer reuse and warm-up on another thread, empty
 * sizes and their error text, FitAll framing, and the settings the backend reports.
 */
#include "PictureOnFailure.hxx"
#include "ViewTestSupport.hxx"

#include <velmor/ModelPrs_OffscreenWarmUp.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace velmor {
namespace {

using namespace velmor::testsupport;
using testing::CoveredColumns;
using testing::PixelAt;
using testing::Render;
using testing::RenderOptions;

/// A red poly cube of side 10 at the origin, as the only part of a model.
ModelPrs_SceneNode RedCube() {
    // MakeBoxPoly(10, 10, 10, …) gives a cube whose centre the FitAll test finds at x = 5 and z =
    // 5, i.e. spanning 0..10.
    ModelData_Part part{Base_UTF16String("Cube")};
    part.SetPolyRepresentation(ModelData_RM_FinePoly,
                               MakeBoxPoly(10, 10, 10, ModelData_Color(1, 0, 0, 1)));
    return testing::GraphBuilder::Build(MakeModel({part}));
}

// Same idea as the raw renderer tests, with thresholds of 25 on green and blue, working on the int
// quadruple that PixelAt returns.
bool IsReddish(const std::array<int, 4>& px) {
    return px[0] > 60 && px[1] < 25 && px[2] < 25;
}

struct ProjectionCase {
    const char* name;
    ModelPrs_CameraProjectionType projection;
    int antialiasing;
};

std::ostream& operator<<(std::ostream& out, const ProjectionCase& c) {
    return out << c.name;
}

class ViewPortCube : public ::testing::TestWithParam<ProjectionCase> {};

// A blue opaque background gives RGB output, yet the corners compare equal to {0, 0, 255, 255}, so
// PixelAt reports alpha 255 for pixels without an alpha channel.
TEST_P(ViewPortCube, ShowsTheCubeInTheMiddleAndTheBackgroundAtTheCorners) {
    RenderOptions options;
    options.projection = GetParam().projection;
    options.antialiasing = GetParam().antialiasing;
    options.background = ModelData_Color(0.0f, 0.0f, 1.0f, 1.0f);
    const ModelData_PixMap map = Render(RedCube(), options);
    ASSERT_FALSE(map.IsNull());
    const testing::PictureOnFailure keep(map);
    EXPECT_EQ(map.PixelFormat(), ModelData_PF_RGB);
    EXPECT_EQ(map.Width(), 64u);
    EXPECT_EQ(map.Height(), 64u);
    EXPECT_TRUE(IsReddish(PixelAt(map, 32, 32)));
    for (auto [x, y] : {std::pair{0u, 0u}, {63u, 0u}, {0u, 63u}, {63u, 63u}}) {
        EXPECT_EQ(PixelAt(map, x, y), (std::array<int, 4>{0, 0, 255, 255})) << x << "," << y;
    }
    // Seen from above at an angle: the top face is lit differently from a side.
    EXPECT_NE(PixelAt(map, 32, 18)[0], PixelAt(map, 22, 42)[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewPortCube,
    ::testing::Values(ProjectionCase{"Perspective", ModelPrs_CPT_Perspective, 0},
                      ProjectionCase{"Orthographic", ModelPrs_CPT_Orthographic, 0},
                      ProjectionCase{"PerspectiveAntialiased", ModelPrs_CPT_Perspective, 3},
                      ProjectionCase{"OrthographicAntialiased", ModelPrs_CPT_Orthographic, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelPrs_OffscreenViewPort, PerspectiveAndOrthographicDrawTheCubeDifferently) {
    RenderOptions options;
    const ModelData_PixMap perspective = Render(RedCube(), options);
    options.projection = ModelPrs_CPT_Orthographic;
    const ModelData_PixMap orthographic = Render(RedCube(), options);
    ASSERT_FALSE(perspective.IsNull());
    ASSERT_FALSE(orthographic.IsNull());
    // Both maps come from the same default 64 x 64 options, so they have the same byte size and
    // memcmp over the perspective size stays inside both.
    EXPECT_NE(
        0, std::memcmp(perspective.PixelData(), orthographic.PixelData(), perspective.SizeBytes()));
}

// The 31-pixel RGBA row is 124 bytes, already a multiple of four, so no padding is expected. Alpha
// 0.25 x 255 = 63.75 shows up as 64, while the cube itself stays fully opaque.
TEST(ModelPrs_OffscreenViewPort, TranslucentBackgroundGivesRgbaWithTheBackgroundAlpha) {
    RenderOptions options;
    options.width = 31;
    options.height = 17;
    options.background = ModelData_Color(0.0f, 1.0f, 0.0f, 0.25f);
    const ModelData_PixMap map = Render(RedCube(), options);
    ASSERT_FALSE(map.IsNull());
    EXPECT_EQ(map.PixelFormat(), ModelData_PF_RGBA);
    EXPECT_EQ(map.RowBytes(), 31u * 4u);
    EXPECT_EQ(PixelAt(map, 0, 0), (std::array<int, 4>{0, 255, 0, 64}));
    const auto middle = PixelAt(map, 15, 8);
    EXPECT_TRUE(IsReddish(middle));
    EXPECT_EQ(middle[3], 255);
}

TEST(ModelPrs_OffscreenViewPort, OddWidthRowsArePaddedToFourBytes) {
    RenderOptions options;
    options.width = 301;
    options.height = 7;
    options.background = ModelData_Color(0.5f, 0.25f, 1.0f, 1.0f);
    const ModelData_PixMap map = Render(ModelPrs_SceneNode(), options);
    ASSERT_FALSE(map.IsNull());
    ASSERT_EQ(map.PixelFormat(), ModelData_PF_RGB);
    ASSERT_EQ(map.RowBytes(), 904u);
    for (std::uint32_t y = 0; y < 7; ++y) {
        const unsigned char* row = map.PixelData() + y * 904;
        EXPECT_EQ(row[0], 128);
        EXPECT_EQ(row[1], 64);
        EXPECT_EQ(row[2], 255);
        EXPECT_EQ(row[300 * 3], 128) << "last pixel of row " << y;
        EXPECT_EQ(row[903], 0) << "padding of row " << y;
    }
}

TEST(ModelPrs_OffscreenViewPort, RowsRunFromTheTopOfThePicture) {
    // Camera looking along -Y with Z up: a box high above a flat one shows
    // in the upper half of the picture.
    ModelData_Part high{Base_UTF16String("High")};
    high.SetPolyRepresentation(ModelData_RM_FinePoly,
                               MakeBoxPoly(10, 10, 10, ModelData_Color(1, 0, 0, 1)));
    ModelData_Part low{Base_UTF16String("Low")};
    low.SetPolyRepresentation(ModelData_RM_FinePoly,
                              MakeBoxPoly(10, 10, 5, ModelData_Color(0, 1, 0, 1)));
    ModelData_Assembly assembly{Base_UTF16String("Stack")};
    // The high box spans z 40..50 and the low one z 0..5, while the camera at height 25 sits
    // between them, so the split at row 32 separates the two.
    assembly.AddInstance(high, Translation(0, 0, 40));
    assembly.AddInstance(low, Translation(0, 0, 0));
    RenderOptions options;
    options.location = ModelData_Point(5, 100, 25);
    options.target = ModelData_Point(5, 0, 25);
    options.projection = ModelPrs_CPT_Orthographic;
    options.background = ModelData_Color(0, 0, 0, 1);
    const ModelData_PixMap map =
        Render(testing::GraphBuilder::Build(MakeModel({assembly})), options);
    ASSERT_FALSE(map.IsNull());
    int redRows = 0, greenRows = 0;
    // Column 32 crosses both boxes, since each spans x 0..10 and the camera looks through x = 5.
    for (std::uint32_t y = 0; y < 64; ++y) {
        const auto px = PixelAt(map, 32, y);
        if (IsReddish(px)) {
            EXPECT_LT(y, 32u);
            ++redRows;
        } else if (px[1] > 60 && px[0] < 25) {
            EXPECT_GT(y, 32u);
            ++greenRows;
        }
    }
    EXPECT_GT(redRows, 0);
    EXPECT_GT(greenRows, 0);
}

TEST(ModelPrs_OffscreenViewPort, PlacementsMoveObjectsInThePicture) {
    // Without FitAll the camera stays put: looking along -Y at the origin, an
    // instance translated along +X appears further right.
    const auto columnsFor = [](double x) {
        ModelData_Part part{Base_UTF16String("Cube")};
        // The 2 x 2 x 2 box is shifted by -1 in z, so it straddles the line of sight at z = 0 and
        // only its x placement changes between calls.
        part.SetPolyRepresentation(ModelData_RM_FinePoly, MakeBoxPoly(2, 2, 2));
        ModelData_Assembly assembly{Base_UTF16String("A")};
        assembly.AddInstance(part, Translation(x, 0, -1));
        RenderOptions options;
        options.fitAll = false;
        options.location = ModelData_Point(0, 50, 0);
        options.target = ModelData_Point(0, 0, 0);
        options.background = ModelData_Color(0, 0, 0, 1);
        const ModelData_PixMap map =
            Render(testing::GraphBuilder::Build(MakeModel({assembly})), options);
        // Returns the columns that show something other than the black background.
        return CoveredColumns(map, {0, 0, 0});
    };
    const auto left = columnsFor(-8);
    const auto right = columnsFor(6);
    // Both placements must still be inside the fixed view, or front and back would be undefined.
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    // Looking along -Y with Z up, +X points to the picture's left.
    EXPECT_GT(left.front(), right.back());
}

// Copies the whole buffer, SizeBytes long, so comparisons also cover the row padding.
std::vector<unsigned char> BytesOf(const ModelData_PixMap& map) {
    return std::vector<unsigned char>(map.PixelData(), map.PixelData() + map.SizeBytes());
}

// Renderers outlive viewports and may be warmed up on another thread: the
// picture must not depend on which renderer a viewport got.
struct RendererReuseRow {
    // Row label and background for one reuse row; the translucent rows also exercise the RGBA
    // path.
    const char* name;
    ModelData_Color background;
    /// The idle renderer is warmed up for the picture's size, not only made.
    bool warmUpForSize;
};

std::ostream& operator<<(std::ostream& out, const RendererReuseRow& row) {
    return out << row.name;
}

class RendererReuse : public ::testing::TestWithParam<RendererReuseRow> {};

TEST_P(RendererReuse, ReusedAndWarmedUpRenderersDrawTheSamePicture) {
    RenderOptions options;
    options.width = 40;
    options.height = 30;
    options.antialiasing = 3;
    options.background = GetParam().background;
    const ModelData_PixMap fresh = Render(RedCube(), options);
    ASSERT_FALSE(fresh.IsNull());
    // A second identical render must match the first byte for byte.
    const ModelData_PixMap reused = Render(RedCube(), options);
    ASSERT_FALSE(reused.IsNull());
    EXPECT_EQ(BytesOf(reused), BytesOf(fresh));

    // A live viewport holds the idle renderer, so the warm-up makes another;
    // one warmed up for the picture's size already has its buffers.
    ModelPrs_OffscreenViewPort holder;
    // Grabbing once makes the holder take a renderer, so the warm-up below cannot simply hand back
    // that one.
    holder.Resize(4, 4);
    ASSERT_FALSE(holder.GrabToPixMap().IsNull());
    if (GetParam().warmUpForSize) {
        // join() makes sure the warm-up has finished before the next render on this thread.
        std::thread(ModelPrs_WarmUpOffscreenRendererForSize, options.width, options.height).join();
    } else {
        std::thread(ModelPrs_WarmUpOffscreenRenderer).join();
    }
    const ModelData_PixMap warmed = Render(RedCube(), options);
    ASSERT_FALSE(warmed.IsNull());
    EXPECT_EQ(BytesOf(warmed), BytesOf(fresh));
    // The holder must still be able to grab after another renderer was warmed up and used.
    EXPECT_FALSE(holder.GrabToPixMap().IsNull());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RendererReuse,
    ::testing::Values(
        RendererReuseRow{"OpaqueBackgroundWarmedUp", ModelData_Color(1, 1, 1, 1), false},
        RendererReuseRow{"OpaqueBackgroundWarmedUpForTheSize", ModelData_Color(1, 1, 1, 1), true},
        RendererReuseRow{"TranslucentBackgroundWarmedUp", ModelData_Color(0.2f, 0.3f, 0.4f, 0.5f),
                         false},
        RendererReuseRow{"TranslucentBackgroundWarmedUpForTheSize",
                         ModelData_Color(0.2f, 0.3f, 0.4f, 0.5f), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelPrs_OffscreenViewPort, EmptySceneRendersTheBackground) {
    RenderOptions options;
    options.background = ModelData_Color(0.2f, 0.4f, 0.6f, 1.0f);
    // An initialized node that has no content; since 0.2, 0.4 and 0.6 scale to 51, 102 and 153, no
    // column may differ from the background.
    const ModelData_PixMap map =
        Render(ModelPrs_SceneNode(Base_PublicObject::initialized), options);
    ASSERT_FALSE(map.IsNull());
    EXPECT_TRUE(CoveredColumns(map, {51, 102, 153}).empty());
}

TEST(ModelPrs_OffscreenViewPort, WithoutASceneOnlyTheBackgroundIsDrawn) {
    ModelPrs_OffscreenViewPort viewport;
    viewport.Resize(8, 8);
    // Attaching a default-constructed scene is refused, and the grab still works, showing the
    // default opaque black background.
    EXPECT_FALSE(viewport.AttachToScene(ModelPrs_Scene()));
    viewport.FitAll(); // nothing to frame
    const ModelData_PixMap map = viewport.GrabToPixMap();
    ASSERT_FALSE(map.IsNull());
    EXPECT_EQ(PixelAt(map, 4, 4), (std::array<int, 4>{0, 0, 0, 255}));
}

struct EmptySizeRow {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
};

std::ostream& operator<<(std::ostream& out, const EmptySizeRow& row) {
    return out << row.name;
}

class EmptyViewSize : public ::testing::TestWithParam<EmptySizeRow> {};

// A size with a zero side gives a null map and a LastError naming the size; resizing to 2 x 2 must
// both produce a map and clear the message.
TEST_P(EmptyViewSize, GrabsANullMapAndSaysWhyUntilResized) {
    ModelPrs_OffscreenViewPort viewport;
    viewport.Resize(GetParam().width, GetParam().height);
    EXPECT_TRUE(viewport.GrabToPixMap().IsNull());
    EXPECT_EQ(viewport.Impl()->LastError(), "the view size " + std::to_string(GetParam().width) +
                                                " x " + std::to_string(GetParam().height) +
                                                " is empty");
    viewport.Resize(2, 2);
    EXPECT_FALSE(viewport.GrabToPixMap().IsNull());
    EXPECT_TRUE(viewport.Impl()->LastError().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, EmptyViewSize,
                         ::testing::Values(EmptySizeRow{"NoPixels", 0, 0},
                                           EmptySizeRow{"NoWidth", 0, 10},
                                           EmptySizeRow{"NoHeight", 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The camera is placed with location equal to target, so it starts with no viewing direction;
// FitAll must still centre the target on the cube, at x = z = 5, and place the camera on the
// isometric diagonal with z kept up.
TEST(ModelPrs_OffscreenViewPort, FitAllKeepsTheDirectionAndFramesTheScene) {
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    scene.AddRoot(RedCube());
    Base_ProgressStatus status;
    scene.Update(status);
    ModelPrs_OffscreenViewPort viewport;
    viewport.Resize(100, 50);
    viewport.AttachToScene(scene);
    viewport.SetCameraView(ModelData_Point(0, 0, 0), ModelData_Point(0, 0, 0),
                           ModelData_Direction(0, 0, 1));
    viewport.FitAll();
    ModelData_Point location, target;
    ModelData_Direction up;
    viewport.CameraView(location, target, up);
    // Only x and z of the target are checked.
    EXPECT_NEAR(target.X(), 5.0, 1e-9);
    EXPECT_NEAR(target.Z(), 5.0, 1e-9);
    // Isometric default: the camera stands on the (1, 1, 1) diagonal of the centre.
    EXPECT_GT(location.X(), 5.0);
    EXPECT_NEAR(location.X() - 5.0, location.Y() - 5.0, 1e-9);
    EXPECT_NEAR(location.X() - 5.0, location.Z() - 5.0, 1e-9);
    EXPECT_GT(up.Z(), 0.0);
}

// Reads the defaults back through the backend reference and then checks that later changes, made
// through the impl or through the public viewport, show up in the same backend.
TEST(ModelPrs_ViewPortImpl, BackendReportsStoredSettings) {
    ModelPrs_OffscreenViewPort viewport;
    internal::ModelPrs_ViewPortImpl& impl = *viewport.Impl();
    const internal::ModelPrs_ViewPortImplBackend& backend = impl.Backend();
    EXPECT_TRUE(backend.SelectionEnabled());
    EXPECT_TRUE(backend.HighlightEnabled());
    EXPECT_EQ(backend.ControlMouseButton(), ModelPrs_MB_Left);
    EXPECT_EQ(backend.CurrentMouseMode(), ModelPrs_MM_Rotate);
    EXPECT_EQ(backend.CameraProjectionType(), ModelPrs_CPT_Perspective);
    EXPECT_EQ(backend.AntialiasingMode(), ModelPrs_AM_None);

    struct Row {
        int requested;
        ModelPrs_AntialiasingMode stored;
    };
    // Requests outside the mode range are clamped in these rows: -2 is stored as None and 9 as
    // High, while 1 and 3 map to Low and High.
    for (const Row& row : {Row{3, ModelPrs_AM_High}, Row{-2, ModelPrs_AM_None},
                           Row{9, ModelPrs_AM_High}, Row{1, ModelPrs_AM_Low}}) {
        impl.SetAntialiasingMode(row.requested);
        EXPECT_EQ(backend.AntialiasingMode(), row.stored) << row.requested;
    }
    viewport.SetCameraProjectionType(ModelPrs_CPT_Orthographic);
    impl.SetSelectionEnabled(false);
    impl.SetMouseMode(ModelPrs_MM_Pan);
    EXPECT_EQ(backend.CameraProjectionType(), ModelPrs_CPT_Orthographic);
    EXPECT_FALSE(backend.SelectionEnabled());
    EXPECT_EQ(backend.CurrentMouseMode(), ModelPrs_MM_Pan);
}

// A default background style is opaque black, and an interactive event reports the type it was
// built with, 0 by default.
TEST(ModelPrs_OffscreenViewPort, DefaultValueTypes) {
    const ModelPrs_BackgroundStyle style;
    EXPECT_EQ(style.Color(), ModelData_Color(0, 0, 0, 1));
    EXPECT_EQ(internal::ModelPrs_InteractiveEvent().EventType(), 0);
    EXPECT_EQ(internal::ModelPrs_InteractiveEvent(3).EventType(), 3);
}

} // namespace
} // namespace velmor
