// The image writer on the sample models that ship with OCCT.
#include "ImageTestSupport.hxx"

#include <Image_Writer.hxx>

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velmor {
namespace {

using testing::Decode;
using testing::Near;
using testing::PixelAt;
using testing::TestFolder;
using testing::Text;

// Samples are read from this fixed install folder. A row whose file is absent is skipped rather
// than failed.
const char* const theSampleFolder = "/usr/share/opencascade/data/";

struct SampleRow {
    const char* name;
    const char* file; // under theSampleFolder
};

class WriterSample : public ::testing::TestWithParam<SampleRow> {};

// Each sample is read, rendered at 128 x 96 on a known background and saved as PNG. The corner at
// 0,0 must still be background within 0.003. The 16 x 16 square from 56,40 to 71,55 surrounds the
// centre 64,48, and at least one of its pixels must differ from the background by more than 0.01.
TEST_P(WriterSample, RendersIntoTheMiddleOfThePicture) {
    const ModelData_Color background(0.2f, 0.4f, 0.6f);
    const std::string path = std::string(theSampleFolder) + GetParam().file;
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "sample data not installed: " << path;
    }
    TestFolder folder;
    ModelData_Model model;
    ModelData_ModelReader reader;
    // If a sample fails to load, the reader's own error text is printed with the failure.
    ASSERT_TRUE(reader.Read(Base_UTF16String(path), model)) << reader.ErrorText().ToUTF8();

    Image_Writer writer;
    writer.Parameters().SetWidth(128);
    writer.Parameters().SetHeight(96);
    writer.Parameters().SetBackgroundColor(background);
    ASSERT_TRUE(writer.Transfer(model));
    const std::string picture = folder.File("sample.png");
    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(picture)));

    Image_AlienPixMap decoded;
    ASSERT_TRUE(Decode(picture, decoded));
    EXPECT_EQ(decoded.SizeX(), 128u);
    EXPECT_EQ(decoded.SizeY(), 96u);
    EXPECT_TRUE(Near(PixelAt(decoded, 0, 0), background, 0.003f)) << Text(PixelAt(decoded, 0, 0));
    // Something of the model is drawn around the middle.
    int drawn = 0;
    for (int y = 40; y < 56; ++y) {
        for (int x = 56; x < 72; ++x) {
            drawn += Near(PixelAt(decoded, x, y), background, 0.01f) ? 0 : 1;
        }
    }
    EXPECT_GT(drawn, 0);
}

// The lambda names each instance after its row, so a failing format shows up in the test name.
INSTANTIATE_TEST_SUITE_P(Rows, WriterSample,
                         ::testing::Values(SampleRow{"Brep", "occ/Ball.brep"},
                                           SampleRow{"Step", "step/screw.step"},
                                           SampleRow{"Iges", "iges/bearing.iges"},
                                           SampleRow{"Stl", "stl/bearing.stl"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor
