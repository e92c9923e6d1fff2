// The saved view of a hand-made STEP AP242 file through the image writer:
// with PMI on, the picture is taken with the view's camera (looking along +Y
// at the block's long front face) and shows the annotation above the block;
// with PMI off, the default camera shows the block alone.
#include <Image_Writer.hxx>

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace velmor;

namespace {

namespace fs = std::filesystem;

constexpr int theWidth = 200;
constexpr int theHeight = 150;

/// What the picture shows of the block and the annotation.
struct PictureFacts {
    /// Bounding box of pixels in the colour of an uncoloured face seen
    /// square on (the renderer's default colour, lit by the headlight).
    int faceLeft = theWidth, faceRight = -1, faceTop = theHeight, faceBottom = -1;
    /// Dark (line) pixels farther than a few pixels from any face: lines
    /// that are not the block's edges.
    int linesAwayFromFaces = 0;
};

/// Pixel colours come back as the file's bytes / 255.
bool Near(const Quantity_Color& c, double r, double g, double b, double tolerance) {
    return std::abs(c.Red() - r) < tolerance && std::abs(c.Green() - g) < tolerance &&
           std::abs(c.Blue() - b) < tolerance;
}

/// A face of the block in any shade: the hue of the default face colour.
bool IsFaceShade(const Quantity_Color& c) {
    return c.Blue() > 0.2 && std::abs(c.Red() / c.Blue() - 0.70 / 0.78) < 0.04 &&
           std::abs(c.Green() / c.Blue() - 0.72 / 0.78) < 0.04;
}

bool IsDark(const Quantity_Color& c) {
    return std::max({c.Red(), c.Green(), c.Blue()}) < 0.4;
}

PictureFacts Inspect(const Image_AlienPixMap& picture) {
    const double light = 0.3 + 0.7 * 0.92747779;
    PictureFacts facts;
    std::vector<bool> face(theWidth * theHeight, false);
    for (int y = 0; y < theHeight; ++y) {
        for (int x = 0; x < theWidth; ++x) {
            const Quantity_Color c = picture.PixelColor(x, y).GetRGB();
            face[std::size_t(y * theWidth + x)] = IsFaceShade(c);
            if (Near(c, 0.70 * light, 0.72 * light, 0.78 * light, 0.04)) {
                facts.faceLeft = std::min(facts.faceLeft, x);
                facts.faceRight = std::max(facts.faceRight, x);
                facts.faceTop = std::min(facts.faceTop, y);
                facts.faceBottom = std::max(facts.faceBottom, y);
            }
        }
    }
    const auto nearFace = [&](int x, int y) {
        for (int v = std::max(0, y - 3); v <= std::min(theHeight - 1, y + 3); ++v) {
            for (int u = std::max(0, x - 3); u <= std::min(theWidth - 1, x + 3); ++u) {
                if (face[std::size_t(v * theWidth + u)]) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int y = 0; y < theHeight; ++y) {
        for (int x = 0; x < theWidth; ++x) {
            if (IsDark(picture.PixelColor(x, y).GetRGB()) && !nearFace(x, y)) {
                ++facts.linesAwayFromFaces;
            }
        }
    }
    return facts;
}

class PmiRender : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure()) {
            std::cerr << "kept the test's pictures " << PathOf("on.png") << " and "
                      << PathOf("off.png") << "\n";
            return;
        }
        fs::remove(PathOf("on.png"));
        fs::remove(PathOf("off.png"));
    }

    std::string PathOf(const std::string& name) const {
        return (fs::temp_directory_path() /
                ("velmor-pmi-render-" + std::to_string(::getpid()) + "-" + name))
            .string();
    }

    /// Renders the fixture through the writer and decodes the picture.
    PictureFacts Render(bool showPMI, const std::string& name) {
        ModelData_Model model;
        ModelData_ModelReader reader;
        EXPECT_TRUE(reader.Read(
            Base_UTF16String(std::string(VELMOR_IMPORT_TEST_DATA) + "/pmi-block.step"), model))
            << reader.ErrorText().ToUTF8();
        Image_Writer writer;
        writer.Parameters().SetWidth(theWidth);
        writer.Parameters().SetHeight(theHeight);
        writer.Parameters().SetBackgroundColor(ModelData_Color(1, 1, 1));
        writer.Parameters().SetShowPMI(showPMI);
        EXPECT_TRUE(writer.Transfer(model));
        EXPECT_TRUE(writer.WriteFile(Base_UTF16String(PathOf(name))));
        Image_AlienPixMap picture;
        EXPECT_TRUE(picture.Load(TCollection_AsciiString(PathOf(name).c_str())));
        return picture.IsEmpty() ? PictureFacts() : Inspect(picture);
    }
};

TEST_F(PmiRender, TheSavedViewsCameraAndAnnotationShowOnlyWithPmiOn) {
    const PictureFacts on = Render(true, "on.png");
    const PictureFacts off = Render(false, "off.png");

    // Along +Y the block shows its 40 x 10 front face: four times as wide as tall.
    ASSERT_GT(on.faceRight, on.faceLeft);
    const double aspect = double(on.faceRight - on.faceLeft + 1) / (on.faceBottom - on.faceTop + 1);
    EXPECT_NEAR(aspect, 4.0, 0.4);
    // The annotation's lines, away from the block.
    EXPECT_GT(on.linesAwayFromFaces, 20);

    // The default camera looks at a corner, and draws no annotation.
    EXPECT_EQ(off.linesAwayFromFaces, 0);
}

} // namespace
