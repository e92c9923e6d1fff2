/*
 * Tests OffscreenRenderer by drawing small scenes into PixelImage buffers and checking chosen
 * pixels. Each test makes its own renderer through NewRenderer, usually builds a render list with
 * RedBoxList, frames it with CameraModel::FitAll, fills FrameSettings and calls Render, which
 * either fills the image or returns false with a message in error. Parameterised suites cover the
 * background fill and row padding, the projection and antialiasing combinations, refused frame
 * sizes and tiling, where a tiled frame must match the one-piece frame pixel for pixel. The other
 * tests cover antialiasing, edge drawing, straight alpha on transparent backgrounds, very wide
 * strips and two renderers alternating on one thread.
 */
#include "OffscreenRenderer.hxx"
#include "PictureOnFailure.hxx"
#include "RenderListBuilder.hxx"
#include "RendererFixtures.hxx"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include <memory>

namespace velmor::internal {
namespace {

using testing::MakeBox;

// Uses EXPECT rather than ASSERT so it can still return; on failure it reports the creation error
// and returns the null pointer, which is why each caller follows with ASSERT_TRUE before using the
// renderer.
std::unique_ptr<OffscreenRenderer> NewRenderer() {
    std::string error;
    auto renderer = OffscreenRenderer::Create(error);
    EXPECT_TRUE(renderer) << error;
    return renderer;
}

// Builds a shared render list holding one cube spanning -1..1 on every axis, placed with an
// identity gp_Trsf, plus one black edge loop; whether the edges show depends on style, which
// defaults to plain shading.
std::shared_ptr<const RenderList> RedBoxList(DrawStyle style = DrawStyle::Shaded) {
    NodeGeometry g;
    g.faces.push_back(MakeBox(-1, -1, -1, 1, 1, 1));
    PolylineSet edges;
    edges.color = {0, 0, 0, 1};
    // The loop traces the four corners of the z = +1 face and repeats the first point, so the
    // square is closed.
    edges.polylines.push_back({{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}});
    g.edges.push_back(edges);
    RenderListBuilder builder;
    builder.Add(g, gp_Trsf(), style);
    return std::make_shared<RenderList>(builder.Take());
}

// Accepts a pixel only if red is above 60 while green and blue both stay under 20, which passes
// the shaded box faces but rejects white, black and blue backgrounds.
bool IsReddish(const std::uint8_t* px) {
    return px[0] > 60 && px[1] < 20 && px[2] < 20;
}

// One row of the background layout suite; expected holds the bytes each pixel must contain, and
// its fourth entry is only compared when the format has four channels.
struct LayoutCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    RgbaColor background;
    PixelImage::Format format;
    std::size_t rowBytes;
    std::array<std::uint8_t, 4> expected;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
    return out << c.name;
}

class RendererBackgroundLayout : public ::testing::TestWithParam<LayoutCase> {};

// Renders a null render list, so every pixel must be the background; the test also checks that
// rows are padded to a multiple of four bytes with zeros.
TEST_P(RendererBackgroundLayout, EmptySceneFillsEveryPixelAndPadsRows) {
    const LayoutCase& c = GetParam();
    auto renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    FrameSettings settings;
    settings.width = c.width;
    settings.height = c.height;
    settings.background = c.background;
    // Antialiasing is switched on so that an empty scene is known to give an exact fill in that
    // mode as well.
    settings.antialiasingMode = 3;
    PixelImage image;
    std::string error;
    ASSERT_TRUE(renderer->Render(nullptr, CameraModel(), settings, image, error)) << error;

    EXPECT_EQ(image.format, c.format);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.rowBytes, c.rowBytes);
    ASSERT_EQ(image.bytes.size(), c.rowBytes * c.height);
    const int channels = image.Channels();
    for (std::uint32_t y = 0; y < c.height; ++y) {
        for (std::uint32_t x = 0; x < c.width; ++x) {
            const std::uint8_t* px = image.Pixel(x, y);
            for (int k = 0; k < channels; ++k) {
                // Only Channels() bytes are compared, so the fourth expected byte of the Rgb rows
                // is never read.
                ASSERT_EQ(px[k], c.expected[static_cast<size_t>(k)]) << x << "," << y;
            }
        }
        // Padding starts right after the last pixel of the row; for width 301 in Rgb that is byte
        // 903, the only pad byte in a 904-byte row.
        for (std::size_t pad = c.width * static_cast<std::size_t>(channels); pad < c.rowBytes;
             ++pad) {
            ASSERT_EQ(image.bytes[y * c.rowBytes + pad], 0) << "padding of row " << y;
        }
    }
}

// An opaque background yields Rgb and any alpha below 1 yields Rgba. Worked rows: 301 x 3 = 903
// bytes rounds up to 904, one pixel of 3 bytes rounds up to 4, while 301 x 4 = 1204 needs no
// padding. Colours scale by 255, so 0.2, 0.4 and 0.6 give 51, 102 and 153, and alpha 0.5 gives
// 127.5, expected as 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererBackgroundLayout,
    ::testing::Values(
        LayoutCase{"OpaqueOddWidth",
                   301,
                   7,
                   {0.2f, 0.4f, 0.6f, 1.0f},
                   PixelImage::Format::Rgb,
                   904,
                   {51, 102, 153, 0}},
        LayoutCase{"OpaqueAlignedWidth",
                   4,
                   3,
                   {1.0f, 0.0f, 0.0f, 1.0f},
                   PixelImage::Format::Rgb,
                   12,
                   {255, 0, 0, 0}},
        LayoutCase{
            "OnePixel", 1, 1, {0.0f, 1.0f, 0.0f, 1.0f}, PixelImage::Format::Rgb, 4, {0, 255, 0, 0}},
        LayoutCase{"TranslucentOddWidth",
                   301,
                   7,
                   {0.0f, 0.0f, 1.0f, 0.5f},
                   PixelImage::Format::Rgba,
                   1204,
                   {0, 0, 255, 128}},
        LayoutCase{"FullyTransparent",
                   5,
                   2,
                   {1.0f, 1.0f, 1.0f, 0.0f},
                   PixelImage::Format::Rgba,
                   20,
                   {255, 255, 255, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
    const char* name;
    Projection projection;
    int antialiasingMode;
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c) {
    return out << c.name;
}

class RendererBox : public ::testing::TestWithParam<BoxCase> {};

// Frames the red cube in a 64 x 64 picture with a white background for each projection and
// antialiasing mode, then checks the centre, the four corners and the vertical extent.
TEST_P(RendererBox, FittedBoxCoversTheCentreAndLeavesTheCornersToTheBackground) {
    auto renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    const auto list = RedBoxList();
    CameraModel camera;
    camera.SetProjection(GetParam().projection);
    // The aspect ratio 1.0 matches the square 64 x 64 frame.
    camera.FitAll(list->bounds, 1.0);
    FrameSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.background = {1.0f, 1.0f, 1.0f, 1.0f};
    settings.antialiasingMode = GetParam().antialiasingMode;
    PixelImage image;
    std::string error;
    ASSERT_TRUE(renderer->Render(list, camera, settings, image, error)) << error;
    const velmor::testing::PictureOnFailure keep(image.bytes.data(), image.width, image.height,
                                                 image.rowBytes, image.Channels());

    EXPECT_TRUE(IsReddish(image.Pixel(32, 32)));
    // Corners must be exactly 255 white even with antialiasing, so the fitted box must stay clear
    // of them.
    for (auto [x, y] : {std::pair{0u, 0u}, {63u, 0u}, {0u, 63u}, {63u, 63u}}) {
        const std::uint8_t* px = image.Pixel(x, y);
        EXPECT_EQ(px[0], 255);
        EXPECT_EQ(px[1], 255);
        EXPECT_EQ(px[2], 255);
    }
    // Seen isometrically with z up, the top face is lit differently from the sides,
    // and the fitted box fills most of the picture's height.
    EXPECT_NE(image.Pixel(32, 20)[0], image.Pixel(24, 40)[0]);
    int reddishRows = 0;
    for (std::uint32_t y = 0; y < 64; ++y) {
        reddishRows += IsReddish(image.Pixel(32, y)) ? 1 : 0;
    }
    // More than 44 of the 64 rows in column 32 must be reddish, which is what requires the box to
    // fill most of the height.
    EXPECT_GT(reddishRows, 44);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererBox,
    ::testing::Values(BoxCase{"Perspective", Projection::Perspective, 0},
                      BoxCase{"PerspectiveAntialiased", Projection::Perspective, 3},
                      BoxCase{"Orthographic", Projection::Orthographic, 0},
                      BoxCase{"OrthographicAntialiased", Projection::Orthographic, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts silhouette pixels blended between the red box and the white background, using the green
// channel, which is near 0 on the box and 255 on the background.
TEST(OffscreenRenderer, AntialiasingBlendsTheSilhouette) {
    auto renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    const auto list = RedBoxList();
    CameraModel camera;
    camera.FitAll(list->bounds, 1.0);
    FrameSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.background = {1.0f, 1.0f, 1.0f, 1.0f};
    // Captures settings by reference and changes its antialiasingMode, so each call renders the
    // same scene and camera with only the mode changed.
    const auto countMixed = [&](int mode) {
        settings.antialiasingMode = mode;
        PixelImage image;
        std::string error;
        EXPECT_TRUE(renderer->Render(list, camera, settings, image, error)) << error;
        int mixed = 0;
        for (std::uint32_t y = 0; y < 64; ++y) {
            for (std::uint32_t x = 0; x < 64; ++x) {
                const std::uint8_t g = image.Pixel(x, y)[1];
                // A green value strictly between 30 and 225 can only come from mixing box and
                // background, so mode 0 must give none and mode 3 more than 20.
                mixed += (g > 30 && g < 225) ? 1 : 0;
            }
        }
        return mixed;
    };
    EXPECT_EQ(countMixed(0), 0);
    EXPECT_GT(countMixed(3), 20);
}

// Counts near-black pixels, with red below 10; only the black edge loop can produce them, since
// the shaded box and the white background are both well above that.
TEST(OffscreenRenderer, EdgesAppearOnlyWhenTheStyleDrawsThem) {
    auto renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    const auto countDark = [&](DrawStyle style) {
        const auto list = RedBoxList(style);
        CameraModel camera;
        camera.FitAll(list->bounds, 1.0);
        FrameSettings settings;
        settings.width = 64;
        settings.height = 64;
        settings.background = {1.0f, 1.0f, 1.0f, 1.0f};
        PixelImage image;
        std::string error;
        EXPECT_TRUE(renderer->Render(list, camera, settings, image, error)) << error;
        int dark = 0;
        for (std::uint32_t y = 0; y < 64; ++y) {
            for (std::uint32_t x = 0; x < 64; ++x) {
                dark += image.Pixel(x, y)[0] < 10 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_EQ(countDark(DrawStyle::Shaded), 0);
    EXPECT_GT(countDark(DrawStyle::ShadedWithEdges), 40);
}

// Background alpha 0 forces Rgba output; the box at the centre of the 33 x 33 frame must still be
// fully opaque while the corner stays fully transparent.
TEST(OffscreenRenderer, TranslucentBackgroundKeepsTheObjectOpaque) {
    auto renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    const auto list = RedBoxList();
    CameraModel camera;
    camera.FitAll(list->bounds, 1.0);
    FrameSettings settings;
    settings.width = 33;
    settings.height = 33;
    settings.background = {0.0f, 0.0f, 0.0f, 0.0f};
    PixelImage image;
    std::string error;
    ASSERT_TRUE(renderer->Render(list, camera, settings, image, error)) << error;
    ASSERT_EQ(image.format, PixelImage::Format::Rgba);
    EXPECT_EQ(image.Pixel(16, 16)[3], 255);
    EXPECT_EQ(image.Pixel(0, 0)[3], 0);
}

// Checks that antialiased edge pixels over a fully transparent blue background keep the box's red
// instead of mixing in the blue or being scaled down by coverage.
TEST(OffscreenRenderer, SilhouettesOnATransparentBackgroundKeepTheObjectColour) {
    auto renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    const auto list = RedBoxList();
    CameraModel camera;
    camera.FitAll(list->bounds, 1.0);
    FrameSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.background = {0.0f, 0.0f, 1.0f, 0.0f};
    settings.antialiasingMode = 3;
    PixelImage image;
    std::string error;
    ASSERT_TRUE(renderer->Render(list, camera, settings, image, error)) << error;
    // The first pass finds the darkest red among fully opaque pixels, giving the lower bound that
    // the partial pixels are measured against, with a tolerance of 3.
    int darkestOpaqueRed = 255, partial = 0;
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            const std::uint8_t* px = image.Pixel(x, y);
            if (px[3] == 255) {
                darkestOpaqueRed = std::min<int>(darkestOpaqueRed, px[0]);
            }
        }
    }
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            const std::uint8_t* px = image.Pixel(x, y);
            if (px[3] > 0 && px[3] < 255) {
                ++partial;
                // Straight alpha: the colour is the object's, not darkened
                // or tinted by the invisible background.
                EXPECT_GE(px[0] + 3, darkestOpaqueRed) << x << "," << y;
                // Blue must stay at 3 or less, so none of the blue from the invisible background
                // may leak into a partly covered pixel.
                EXPECT_LE(px[2], 3) << x << "," << y;
            } else if (px[3] == 0) {
                // Fully transparent pixels still carry the background colour, blue 255, rather
                // than zeros.
                EXPECT_EQ(px[2], 255) << "background keeps its colour";
            }
        }
    }
    EXPECT_GT(partial, 20);
}

// One refused frame size together with the exact message Render must put into error.
struct RefusedFrameCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    const char* error;
};

std::ostream& operator<<(std::ostream& out, const RefusedFrameCase& c) {
    return out << c.name;
}

class RendererRefusesFrame : public ::testing::TestWithParam<RefusedFrameCase> {};

// A refused frame must return false, give the exact reason and leave the image bytes empty.
TEST_P(RendererRefusesFrame, WithTheReasonAndNoPicture) {
    auto renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    FrameSettings settings;
    settings.width = GetParam().width;
    settings.height = GetParam().height;
    PixelImage image;
    std::string error;
    EXPECT_FALSE(renderer->Render(nullptr, CameraModel(), settings, image, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(image.bytes.empty());
}

// An empty side is refused before any size arithmetic. In the last row, 4294967295 squared is 2^64
// - 2^33 + 1, so even 3 bytes per pixel would overflow a 64-bit byte count.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererRefusesFrame,
    ::testing::Values(RefusedFrameCase{"NoWidth", 0, 10, "the view size 0 x 10 is empty"},
                      RefusedFrameCase{"NoHeight", 10, 0, "the view size 10 x 0 is empty"},
                      RefusedFrameCase{
                          "TooLargeToAddress", 0xFFFFFFFFu, 0xFFFFFFFFu,
                          "a picture of 4294967295 x 4294967295 pixels is too large to address"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tiled frames must equal one-piece frames: same framing, no seams.
struct TileCase {
    // Fields of one tiling row; tileSize goes into FrameSettings::maxTileSize for the second
    // render only.
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t tileSize;
    Projection projection;
    int antialiasingMode;
    RgbaColor background;
};

std::ostream& operator<<(std::ostream& out, const TileCase& c) {
    return out << c.name;
}

class RendererTiles : public ::testing::TestWithParam<TileCase> {};

// Renders the same scene twice with identical settings, first in one piece and then with
// maxTileSize set, and requires every pixel to be identical. This catches tiles that are framed
// differently or leave visible seams.
TEST_P(RendererTiles, TiledFrameEqualsTheOnePieceFrame) {
    const TileCase& c = GetParam();
    auto renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    const auto list = RedBoxList(DrawStyle::ShadedWithEdges);
    CameraModel camera;
    camera.SetProjection(c.projection);
    // An oblique view from (3, -4, 2) with z up puts box faces and the edge loop across tile
    // borders.
    camera.SetView({3, -4, 2}, {0, 0, 0}, {0, 0, 1});
    // The aspect passed is width / height, for example 300 / 200 = 1.5, so the fit matches the
    // frame.
    camera.FitAll(list->bounds, static_cast<double>(c.width) / c.height);
    FrameSettings settings;
    settings.width = c.width;
    settings.height = c.height;
    settings.antialiasingMode = c.antialiasingMode;
    settings.background = c.background;
    std::string error;
    PixelImage whole;
    ASSERT_TRUE(renderer->Render(list, camera, settings, whole, error)) << error;
    settings.maxTileSize = c.tileSize;
    PixelImage tiled;
    ASSERT_TRUE(renderer->Render(list, camera, settings, tiled, error)) << error;
    const velmor::testing::PictureOnFailure keep(tiled.bytes.data(), tiled.width, tiled.height,
                                                 tiled.rowBytes, tiled.Channels());
    ASSERT_EQ(tiled.bytes.size(), whole.bytes.size());
    std::size_t differing = 0;
    for (std::uint32_t y = 0; y < whole.height; ++y) {
        for (std::uint32_t x = 0; x < whole.width; ++x) {
            // Compares only Channels() bytes per pixel, so padding bytes cannot cause a
            // difference.
            if (std::memcmp(whole.Pixel(x, y), tiled.Pixel(x, y), whole.Channels()) != 0) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0u);
}

// With tiles of at most 64 pixels, 300 x 200 needs at least 5 columns and 4 rows, leaving partial
// tiles at the right and bottom; 257 x 131 with 50 and 211 x 97 with 40 leave uneven remainders,
// and 500 x 60 with 128 fits in a single row of tiles.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererTiles,
    ::testing::Values(
        TileCase{"SquareTilesPerspective", 300, 200, 64, Projection::Perspective, 0, {1, 1, 1, 1}},
        TileCase{"SquareTilesAntialiased", 300, 200, 64, Projection::Perspective, 3, {1, 1, 1, 1}},
        TileCase{"OddSizesOrthographic",
                 257,
                 131,
                 50,
                 Projection::Orthographic,
                 3,
                 {0.2f, 0.3f, 0.4f, 1}},
        TileCase{"TranslucentBackground", 211, 97, 40, Projection::Perspective, 3, {0, 0, 1, 0.5f}},
        TileCase{"OneRowOfTiles", 500, 60, 128, Projection::Perspective, 3, {1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

// A strip 1048576 pixels wide and 3 high, fitted with that aspect ratio, so the box lands in the
// middle and the far ends show the default background, whose red channel the test expects to be 0.
TEST(OffscreenRenderer, FramesWiderThanTheGLsLargestBufferAreDrawnInTiles) {
    auto renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    const auto list = RedBoxList();
    CameraModel camera;
    FrameSettings settings;
    settings.width = 1u << 20;
    settings.height = 3;
    camera.FitAll(list->bounds, static_cast<double>(settings.width) / settings.height);
    PixelImage image;
    std::string error;
    ASSERT_TRUE(renderer->Render(list, camera, settings, image, error)) << error;
    EXPECT_EQ(image.width, 1u << 20);
    // The box is in the middle of the strip, the ends show the background.
    EXPECT_TRUE(IsReddish(image.Pixel(image.width / 2, 1)));
    EXPECT_EQ(image.Pixel(0, 1)[0], 0);
    EXPECT_EQ(image.Pixel(image.width - 1, 1)[0], 0);
}

// Interleaves two renderers on one thread, each with its own background, for two rounds; each
// result must reflect only its own settings. After the second renderer is destroyed, the first
// must still render.
TEST(OffscreenRenderer, TwoRenderersTakeTurnsOnOneThread) {
    auto first = NewRenderer();
    auto second = NewRenderer();
    ASSERT_TRUE(first && second);
    FrameSettings settings;
    settings.width = 8;
    settings.height = 8;
    const auto list = RedBoxList();
    CameraModel camera;
    camera.FitAll(list->bounds, 1.0);
    for (int round = 0; round < 2; ++round) {
        PixelImage a, b;
        std::string error;
        settings.background = {0, 0, 1, 1};
        ASSERT_TRUE(first->Render(list, camera, settings, a, error)) << error;
        settings.background = {0, 1, 0, 1};
        // The second renderer draws a null list, so its whole frame is the green background.
        ASSERT_TRUE(second->Render(nullptr, camera, settings, b, error)) << error;
        EXPECT_EQ(a.Pixel(0, 0)[2], 255);
        EXPECT_TRUE(IsReddish(a.Pixel(4, 4)));
        EXPECT_EQ(b.Pixel(4, 4)[1], 255);
    }
    second.reset();
    PixelImage again;
    std::string error;
    EXPECT_TRUE(first->Render(list, camera, settings, again, error)) << error;
}

} // namespace
} // namespace velmor::internal
