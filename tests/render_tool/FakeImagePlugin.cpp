// A stand-in image writer plug-in for the tool's command-line tests: same
// entry points as the real one, but its picture is the background alone, so
// size and colour handling are checked without depending on the renderer.
#include <velmor/Base_WriterExportedFactory.hxx>
#include <velmor/Base_WriterFileFormatRecognizer.hxx>
#include <velmor/Base_Writer_Private.hxx>
#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Model.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <cstdint>
#include <new>

namespace {

using namespace velmor;

struct FakeParametersImpl : internal::Base_WriterParametersImpl {
    std::uint64_t width = 1024;
    std::uint64_t height = 1024;
    ModelData_Color background;
    bool showPMI = false;
};

struct FakeParameters : Base_WriterParameters {
    FakeParameters() : Base_WriterParameters(new FakeParametersImpl) {}
    FakeParametersImpl& Settings() const { return *static_cast<FakeParametersImpl*>(Impl()); }
};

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
        const FakeParametersImpl& settings = parameters.Settings();
        Image_AlienPixMap picture;
        if (!picture.InitZero(Image_Format_RGBA, static_cast<std::size_t>(settings.width),
                              static_cast<std::size_t>(settings.height))) {
            return false;
        }
        const ModelData_Color& c = settings.background;
        const Quantity_ColorRGBA colour(c.R(), c.G(), c.B(), c.A());
        for (std::size_t y = 0; y < picture.SizeY(); ++y) {
            for (std::size_t x = 0; x < picture.SizeX(); ++x) {
                picture.SetPixelColor(static_cast<int>(x), static_cast<int>(y), colour);
            }
        }
        return picture.Save(TCollection_AsciiString(path.ToUTF8().c_str()));
    }

    FakeParameters parameters;
    bool hasPicture = false;
};

class FakeWriter : public Base_Writer {
public:
    FakeWriter() : Base_Writer(new FakeWriterPrivate) {}
    FakeParameters& Parameters() { return static_cast<FakeWriterPrivate*>(Private())->parameters; }
};

class FakeRecognizer : public internal::Base_WriterFileFormatRecognizer {
public:
    ExtensionList WriteExtensions() const override {
        return {Base_ByteString(".png"), Base_ByteString(".bmp")};
    }
};

using FakeFactory = internal::Base_WriterExportedFactory<FakeWriter, FakeParameters,
                                                         FakeParametersImpl, FakeRecognizer>;

FakeParametersImpl& SettingsOf(void* parameters) {
    return static_cast<FakeParameters*>(parameters)->Settings();
}

} // namespace

extern "C" {
__attribute__((visibility("default"))) internal::Base_ConverterExportedFactory*
CreateConverterFactory() {
    return new FakeFactory;
}

__attribute__((visibility("default"))) void* CSharp_velmor_Image_Writer_Parameters(void* writer) {
    return new FakeParameters(static_cast<FakeWriter*>(writer)->Parameters());
}
__attribute__((visibility("default"))) void
CSharp_velmor_delete_Image_WriterParameters(void* parameters) {
    delete static_cast<FakeParameters*>(parameters);
}
__attribute__((visibility("default"))) void
CSharp_velmor_Image_WriterParameters_SetWidth(void* parameters, std::uint32_t width) {
    SettingsOf(parameters).width = width;
}
__attribute__((visibility("default"))) void
CSharp_velmor_Image_WriterParameters_SetHeight(void* parameters, std::uint32_t height) {
    SettingsOf(parameters).height = height;
}
__attribute__((visibility("default"))) void
CSharp_velmor_Image_WriterParameters_SetBackgroundColor(void* parameters, void* color) {
    SettingsOf(parameters).background = *static_cast<ModelData_Color*>(color);
}
__attribute__((visibility("default"))) void
CSharp_velmor_Image_WriterParameters_SetShowPMI(void* parameters, std::uint32_t show) {
    SettingsOf(parameters).showPMI = show != 0;
}
}
