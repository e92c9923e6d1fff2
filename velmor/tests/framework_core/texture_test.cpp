// Textures: pictures decoded from PNG and JPEG bytes (or refused with a
// sentence that says why), and how they are sampled.
#include <velmor/ModelData_Appearance.hxx>
#include <velmor/ModelData_Texture.hxx>
#include <velmor/testsupport/ImageFiles.hxx>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace velmor;
using testsupport::Rgba8;

namespace {

using Bytes = std::vector<unsigned char>;

/// 16 x 16 picture of four 8 x 8 quadrants: red, green (top), blue, yellow
/// (bottom). Quadrants fill whole JPEG blocks, so JPEG keeps their colours.
ModelData_PixMap FourQuadrants() {
    // The picture is 16 pixels square and each pixel takes the colour of its 8-pixel quadrant; for
    // example pixel (12, 3) reads colours[0][1], green.
    return testsupport::MakeRgbaPixMap(16, 16, [](std::uint32_t x, std::uint32_t y) -> Rgba8 {
        static const Rgba8 colours[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                            {{0, 0, 255, 255}, {255, 255, 0, 255}}};
        // y selects the row of the table, so row 0 is the top half.
        return colours[y / 8][x / 8];
    });
}

/// A PNG whose header claims width x height (CRC fixed), with the pixel
/// data of a 1 x 1 picture.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    // Starts from a valid 1 x 1 PNG, so only the header's size fields lie about the picture.
    Bytes file = testsupport::EncodePng(testsupport::MakeCheckerPixMap(1));
    // Signature (8), chunk length (4), "IHDR" (4), then width and height.
    for (int i = 0; i < 4; ++i) {
        // Writes big-endian: i = 0 takes the top byte, so a width of 40000, 0x00009C40, becomes 00
        // 00 9C 40 at offsets 16 to 19.
        file[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        file[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12; recomputing it
    // keeps the chunk valid so only the size is wrong.
    const uLong crc = crc32(0L, file.data() + 12, 17);
    for (int i = 0; i < 4; ++i) {
        // The CRC follows the data at offset 12 + 17 = 29, again written big-endian.
        file[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    }
    return file;
}

/// A JPEG whose frame header claims width x height.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
    // The encoded four-quadrant picture supplies a valid JPEG whose size fields are then
    // rewritten.
    Bytes file = testsupport::EncodeJpeg(FourQuadrants());
    // The scan starts past the two-byte start marker, and i + 8 < size keeps every byte written
    // below inside the file.
    for (std::size_t i = 2; i + 8 < file.size(); ++i) {
        // 0xFF 0xC0 marks a baseline frame header: marker (2 bytes), length (2), precision (1),
        // then height and width as two big-endian bytes each at offsets 5 to 8; the first match is
        // taken.
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            file[i + 5] = static_cast<unsigned char>(height >> 8);
            file[i + 6] = static_cast<unsigned char>(height);
            file[i + 7] = static_cast<unsigned char>(width >> 8);
            file[i + 8] = static_cast<unsigned char>(width);
            return file;
        }
    }
    // Reaching here means no baseline frame header was found; the test fails, yet the unchanged
    // file is returned so the row can still run.
    ADD_FAILURE() << "no baseline frame header in the JPEG file";
    return file;
}

// Copies the characters' bytes only, with no terminating zero.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A row builds its input bytes when run, and either an expected picture with a per-channel
// tolerance or the start of an expected error sentence; rows that expect an error leave expected
// null.
struct DecodeRow {
    const char* name;
    std::function<Bytes()> file;
    /// Empty: the picture decodes to `expected`; else the error begins so.
    std::string error;
    std::function<ModelData_PixMap()> expected;
    /// Largest difference of a channel from the expected picture.
    int tolerance = 0;
};

std::ostream& operator<<(std::ostream& out, const DecodeRow& row) {
    return out << row.name;
}

class TextureDecoding : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(TextureDecoding, GivesThePictureOrSaysWhyNot) {
    const DecodeRow& row = GetParam();
    const Bytes file = row.file();
    std::string error;
    // Failure is reported by a null texture with the reason written into error.
    const ModelData_Texture texture = ModelData_Texture::Decode(file.data(), file.size(), error);
    if (!row.error.empty()) {
        EXPECT_TRUE(texture.IsNull());
        // Only the leading part of the error is compared, so longer sentences still match; an
        // error shorter than the expected text is taken whole and fails.
        EXPECT_EQ(error.substr(0, row.error.size()), row.error) << error;
        return;
    }
    ASSERT_FALSE(texture.IsNull()) << error;
    const ModelData_PixMap expected = row.expected();
    const ModelData_PixMap pixels = texture.Pixels();
    // Every decode, PNG or JPEG, must give RGBA pixels, which lets the loop below compare four
    // channels per pixel.
    ASSERT_EQ(pixels.PixelFormat(), ModelData_PF_RGBA);
    ASSERT_EQ(texture.Width(), expected.Width());
    ASSERT_EQ(texture.Height(), expected.Height());
    for (std::uint32_t y = 0; y < expected.Height(); ++y) {
        for (std::uint32_t x = 0; x < expected.Width(); ++x) {
            const Rgba8 want = testsupport::PixelOf(expected, x, y);
            const Rgba8 got = testsupport::PixelOf(pixels, x, y);
            for (std::size_t c = 0; c < 4; ++c) {
                // ASSERT stops at the first bad channel, so a wrong picture reports one pixel
                // instead of all of them.
                ASSERT_NEAR(got[c], want[c], row.tolerance)
                    << "pixel " << x << "," << y << " channel " << c;
            }
        }
    }
    // A decoded texture starts in sRGB, the same default as a texture built directly from pixels.
    EXPECT_TRUE(texture.IsSRGB());
}

// The Gif and WebP strings pass an explicit length so their embedded zero bytes are kept, which
// the C-string constructor would stop at. The 16384 x 16384 row passes the per-side limit but is
// 268435456 pixels, four times the 67108864 allowed; 40000 exceeds the side limit and still fits
// the JPEG's 16-bit size fields, whose largest value is 65535. The JPEG row allows 6 per channel
// because JPEG is lossy, and the garbage row starts like a JPEG, so it is refused as damaged
// rather than as unknown.
const DecodeRow theDecodeRows[] = {
    {"PngFourColours", [] { return testsupport::EncodePng(testsupport::MakeFourColourPixMap()); },
     "", testsupport::MakeFourColourPixMap},
    {"PngWithAlpha",
     [] {
         return testsupport::EncodePng(
             testsupport::MakeRgbaPixMap(3, 1, [](std::uint32_t x, std::uint32_t) -> Rgba8 {
                 // Alpha grows with x, 0, 120 and 240, so the row checks that partial transparency
                 // survives encoding and decoding.
                 return {200, 100, 50, static_cast<std::uint8_t>(x * 120)};
             }));
     },
     "",
     [] {
         return testsupport::MakeRgbaPixMap(3, 1, [](std::uint32_t x, std::uint32_t) -> Rgba8 {
             return {200, 100, 50, static_cast<std::uint8_t>(x * 120)};
         });
     }},
    {"PngWithoutAlphaIsOpaque",
     [] { return testsupport::EncodePng(testsupport::MakeFourColourPixMap(), true); }, "",
     testsupport::MakeFourColourPixMap},
    {"JpegFourQuadrants", [] { return testsupport::EncodeJpeg(FourQuadrants()); }, "",
     FourQuadrants, 6},
    {"Empty", [] { return Bytes(); }, "is empty", nullptr},
    {"Gif", [] { return Text(std::string("GIF89a\x01\x00\x01\x00", 10)); },
     "is a GIF image; textures are read from PNG and JPEG", nullptr},
    {"WebP", [] { return Text(std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16)); },
     "is a WebP image; textures are read from PNG and JPEG", nullptr},
    {"Text", [] { return Text("<html>not found</html>"); }, "is not a PNG or JPEG image", nullptr},
    {"PngCutShort",
     [] {
         // Halving the file keeps the signature, so it is recognised as PNG and then refused as
         // damaged.
         Bytes file = testsupport::EncodePng(testsupport::MakeCheckerPixMap(64));
         file.resize(file.size() / 2);
         return file;
     },
     "is a damaged PNG image (", nullptr},
    {"PngOnlySignature", [] { return Text("\x89PNG\r\n\x1A\n"); }, "is a damaged PNG image (",
     nullptr},
    {"PngWiderThanATexture", [] { return PngClaiming(40000, 20); },
     "is 40000 x 20 pixels, larger than a texture may be (16384 x 16384, 67108864 pixels)",
     nullptr},
    {"PngOfTooManyPixels", [] { return PngClaiming(16384, 16384); },
     "is 16384 x 16384 pixels, larger than a texture may be", nullptr},
    {"JpegWiderThanATexture", [] { return JpegClaiming(40000, 20); },
     "is 40000 x 20 pixels, larger than a texture may be", nullptr},
    {"JpegGarbageAfterTheSignature", [] { return Text("\xFF\xD8\xFFgarbage, not a JPEG"); },
     "is a damaged or unsupported JPEG image (", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rows, TextureDecoding, ::testing::ValuesIn(theDecodeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A texture built from pixels holds the same pixel map and starts with repeat wrapping, an
// identity transform, opaque alpha and sRGB.
TEST(CoreTexture, SharesItsPixelsAndStartsWithTheDefaultSampling) {
    const ModelData_PixMap pixels = testsupport::MakeFourColourPixMap();
    ModelData_Texture texture(pixels);
    EXPECT_TRUE(texture.Pixels().IsSame(pixels));
    EXPECT_EQ(texture.WrapU(), ModelData_TWM_Repeat);
    EXPECT_EQ(texture.WrapV(), ModelData_TWM_Repeat);
    EXPECT_TRUE(texture.Transform().IsIdentity());
    EXPECT_EQ(texture.AlphaMode(), ModelData_TAM_Opaque);
    EXPECT_TRUE(texture.IsSRGB());

    // The copy is taken before the changes yet sees all of them, so copies share one texture state
    // rather than holding their own.
    const ModelData_Texture copy = texture;
    texture.SetWrapModes(ModelData_TWM_ClampToEdge, ModelData_TWM_MirroredRepeat);
    texture.SetAlphaMode(ModelData_TAM_Mask, 0.25);
    texture.SetSRGB(false);
    EXPECT_EQ(copy.WrapU(), ModelData_TWM_ClampToEdge);
    EXPECT_EQ(copy.WrapV(), ModelData_TWM_MirroredRepeat);
    EXPECT_EQ(copy.AlphaMode(), ModelData_TAM_Mask);
    EXPECT_EQ(copy.AlphaCutoff(), 0.25);
    EXPECT_FALSE(copy.IsSRGB());
}

TEST(CoreTexture, RefusesWhatCannotBeSampled) {
    // Only RGBA pixel maps of non-zero size are accepted; RGB, zero width and a null pixel map are
    // all refused.
    EXPECT_THROW(ModelData_Texture(ModelData_PixMap(ModelData_PF_RGB, 2, 2)),
                 std::invalid_argument);
    EXPECT_THROW(ModelData_Texture(ModelData_PixMap(ModelData_PF_RGBA, 0, 2)),
                 std::invalid_argument);
    // Braces are needed here: with parentheses this statement would parse as a declaration of a
    // function named ModelData_PixMap instead of building a temporary.
    EXPECT_THROW(ModelData_Texture{ModelData_PixMap()}, std::invalid_argument);
    ModelData_Texture texture(testsupport::MakeFourColourPixMap());
    // 7 is outside the wrap mode enumerators and is refused rather than stored.
    EXPECT_THROW(
        texture.SetWrapModes(static_cast<ModelData_TextureWrapMode>(7), ModelData_TWM_Repeat),
        std::invalid_argument);
    // Cutoffs above 1 and NaN are refused, while the 0.25 used earlier is accepted.
    EXPECT_THROW(texture.SetAlphaMode(ModelData_TAM_Mask, 1.5), std::invalid_argument);
    EXPECT_THROW(texture.SetAlphaMode(ModelData_TAM_Mask, NAN), std::invalid_argument);
    // The transform checks its own arguments: an infinite rotation is refused at construction.
    EXPECT_THROW(ModelData_TextureTransform(ModelData_XY(0, 0), INFINITY, ModelData_XY(1, 1)),
                 std::invalid_argument);
    // A null texture reads as empty, with zero width and null pixels, but changing it throws
    // std::logic_error.
    ModelData_Texture null;
    EXPECT_THROW(null.SetSRGB(true), std::logic_error);
    EXPECT_EQ(null.Width(), 0u);
    EXPECT_TRUE(null.Pixels().IsNull());
}

struct TransformRow {
    const char* name;
    ModelData_TextureTransform transform;
    ModelData_XY from;
    ModelData_XY to;
};

std::ostream& operator<<(std::ostream& out, const TransformRow& row) {
    return out << row.name;
}

class TextureTransform : public ::testing::TestWithParam<TransformRow> {};

// Apply scales, rotates, then offsets; the 1e-12 tolerance absorbs the rounding of cos(pi/2),
// which is not exactly zero in double.
TEST_P(TextureTransform, ScalesThenRotatesThenOffsets) {
    const ModelData_XY result = GetParam().transform.Apply(GetParam().from);
    EXPECT_NEAR(result.X(), GetParam().to.X(), 1e-12);
    EXPECT_NEAR(result.Y(), GetParam().to.Y(), 1e-12);
}

// For the last row, (1, 0) scaled by (2, 1) is (2, 0), the quarter turn gives (0, -2), and the
// offset (1, 1) gives (1, -1); rotating before scaling would give (1, 0) instead. The offset row
// is (0.1 + 0.5, 0.2 - 0.25) = (0.6, -0.05).
const TransformRow theTransformRows[] = {
    {"Identity", ModelData_TextureTransform(), {0.3, 0.7}, {0.3, 0.7}},
    {"Offset", ModelData_TextureTransform({0.5, -0.25}, 0, {1, 1}), {0.1, 0.2}, {0.6, -0.05}},
    {"Scale", ModelData_TextureTransform({0, 0}, 0, {2, 4}), {0.25, 0.5}, {0.5, 2.0}},
    // A quarter turn takes the u axis to -v: counter-clockwise as the image is seen.
    {"QuarterTurn", ModelData_TextureTransform({0, 0}, M_PI / 2, {1, 1}), {1, 0}, {0, -1}},
    {"ScaleRotateOffsetInThatOrder",
     ModelData_TextureTransform({1, 1}, M_PI / 2, {2, 1}),
     {1, 0},
     {1, -1}},
};

INSTANTIATE_TEST_SUITE_P(Rows, TextureTransform, ::testing::ValuesIn(theTransformRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting and unsetting the texture leaves the surface colour in place, and a default appearance
// returns a null texture.
TEST(CoreTexture, AnAppearanceCarriesATextureBesideItsColours) {
    ModelData_Appearance appearance(ModelData_Color(1, 0, 0));
    EXPECT_FALSE(appearance.HasTexture());
    const ModelData_Texture texture(testsupport::MakeFourColourPixMap());
    appearance.SetTexture(texture);
    EXPECT_TRUE(appearance.Texture().IsSame(texture));
    EXPECT_TRUE(appearance.HasSurfaceColor());
    appearance.UnsetTexture();
    EXPECT_FALSE(appearance.HasTexture());
    EXPECT_TRUE(ModelData_Appearance().Texture().IsNull());
}

} // namespace
