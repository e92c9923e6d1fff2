// The saved views of hand-made STEP AP242 files through the image writer:
// with PMI on, the picture is taken with the view's camera (looking along +Y
// at the block's long front face) and shows the annotations in their
// colours, also those OCCT's translation leaves unlinked; with PMI off, the
// default camera shows the block alone.
#include "ExpectedShading.hxx"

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
    /// Pixels in the annotation's blue (nothing else in the picture is blue).
    int annotation = 0;
    /// Pixels in a red annotation's red (nothing else is red).
    int redAnnotation = 0;
};

/// Pixel colours come back as the file's bytes / 255.
bool Near(const Quantity_Color& c, double r, double g, double b, double tolerance) {
    return std::abs(c.Red() - r) < tolerance && std::abs(c.Green() - g) < tolerance &&
           std::abs(c.Blue() - b) < tolerance;
}

PictureFacts Inspect(const Image_AlienPixMap& picture) {
    const velmor::testing::Rgb face =
        velmor::testing::ShadedSquareOn(velmor::testing::DefaultFaceRgb());
    PictureFacts facts;
    for (int y = 0; y < theHeight; ++y) {
        for (int x = 0; x < theWidth; ++x) {
            const Quantity_Color c = picture.PixelColor(x, y).GetRGB();
            facts.annotation += c.Blue() > 0.5 && c.Red() < 0.3 && c.Green() < 0.3 ? 1 : 0;
            facts.redAnnotation += c.Red() > 0.5 && c.Blue() < 0.3 && c.Green() < 0.3 ? 1 : 0;
            if (Near(c, face[0], face[1], face[2], 0.04)) {
                facts.faceLeft = std::min(facts.faceLeft, x);
                facts.faceRight = std::max(facts.faceRight, x);
                facts.faceTop = std::min(facts.faceTop, y);
                facts.faceBottom = std::max(facts.faceBottom, y);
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

    /// Renders a fixture through the writer and decodes the picture.
    PictureFacts Render(bool showPMI, const std::string& name,
                        const std::string& fixture = "pmi-block.step") {
        ModelData_Model model;
        ModelData_ModelReader reader;
        EXPECT_TRUE(reader.Read(
            Base_UTF16String(std::string(VELMOR_IMPORT_TEST_DATA) + "/" + fixture), model))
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
    EXPECT_GT(on.annotation, 20);

    // The default camera looks at a corner, and draws no annotation.
    EXPECT_EQ(off.annotation, 0);
}

TEST_F(PmiRender, CalloutsOcctLeavesUnlinkedAreDrawnInTheirColours) {
    const PictureFacts on = Render(true, "on.png", "pmi-tessellated.step");
    // Thin lines: the blue length line and the red height line.
    EXPECT_GT(on.annotation, 5);
    EXPECT_GT(on.redAnnotation, 5);
    const PictureFacts off = Render(false, "off.png", "pmi-tessellated.step");
    EXPECT_EQ(off.annotation, 0);
    EXPECT_EQ(off.redAnnotation, 0);
}

} // namespace
