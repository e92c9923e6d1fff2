// A stand-in image writer plug-in for the tool's command-line tests: same
// entry point and parameters as the real one, but its picture is the
// background alone, so size and colour handling are checked without
// depending on the renderer.
#include <Image_WriterParameters.hxx>
#include <Image_WriterParametersImpl.hxx>

#include <velmor/Base_WriterExportedFactory.hxx>
#include <velmor/Base_WriterFileFormatRecognizer.hxx>
#include <velmor/Base_Writer_Private.hxx>
#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Model.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <cstddef>

namespace {

using namespace velmor;

class FakeWriterPrivate : public internal::Base_Writer_Private {
public:
    bool Transfer(const ModelData_Model& model,
                  const internal::ModelData_SceneGraphElementFilter&) override {
        hasPicture = !model.IsEmpty();
        return hasPicture;
    }
    bool WriteFile(const Base_UTF16String& path) override {
        if (!hasPicture) {
            return false;
        }
        Image_AlienPixMap picture;
        if (!picture.InitZero(Image_Format_RGBA, static_cast<std::size_t>(parameters.Width()),
                              static_cast<std::size_t>(parameters.Height()))) {
            return false;
        }
        const ModelData_Color& c = parameters.BackgroundColor();
        const Quantity_ColorRGBA colour(c.R(), c.G(), c.B(), c.A());
        for (std::size_t y = 0; y < picture.SizeY(); ++y) {
            for (std::size_t x = 0; x < picture.SizeX(); ++x) {
                picture.SetPixelColor(static_cast<int>(x), static_cast<int>(y), colour);
            }
        }
        return picture.Save(TCollection_AsciiString(path.ToUTF8().c_str()));
    }

    Image_WriterParameters parameters;
    bool hasPicture = false;
};

class FakeWriter : public Base_Writer {
public:
    FakeWriter() : Base_Writer(new FakeWriterPrivate) {}
    Image_WriterParameters& Parameters() {
        return static_cast<FakeWriterPrivate*>(Private())->parameters;
    }
};

class FakeRecognizer : public internal::Base_WriterFileFormatRecognizer {
public:
    ExtensionList WriteExtensions() const override {
        return {Base_ByteString(".png"), Base_ByteString(".bmp")};
    }
};

// The real plug-in's parameters, so the tool sets them as it does for the
// real one.
using FakeFactory =
    internal::Base_WriterExportedFactory<FakeWriter, Image_WriterParameters,
                                         internal::Image_WriterParametersImpl, FakeRecognizer>;

} // namespace

extern "C" __attribute__((visibility("default"))) velmor::internal::Base_ConverterExportedFactory*
CreateConverterFactory() {
    return new FakeFactory;
}
