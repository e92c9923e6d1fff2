// The image writer plug-in, reached the way the framework reaches converters:
// through its CreateConverterFactory entry, either the one this program is
// linked with or that of another build loaded from a path.
#ifndef VELMOR_RENDER_IMAGEPLUGIN_HXX
#define VELMOR_RENDER_IMAGEPLUGIN_HXX

#include <velmor/Base_LoadableModule.hxx>

#include <Image_PictureSize.hxx>
#include <Image_WriterParameters.hxx>

#include <velmor/Base_ConverterExportedFactory.hxx>
#include <velmor/ModelData_Color.hxx>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmor::render {

/// Settings a run gives the writer; unset ones keep the plug-in's defaults.
struct WriterSettings {
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
    std::optional<ModelData_Color> background;
    bool showPMI = false;
};

/// Owns the converter factory (and the library it came from, when loaded).
/// The factory goes before the library; writers must not outlive this object.
class ImagePlugin {
public:
    /// The plug-in linked into this program; null and a one-line reason on
    /// failure.
    static std::unique_ptr<ImagePlugin> Linked(std::string& error);
    /// Another build of the plug-in, loaded from path; null and a one-line
    /// reason on failure.
    static std::unique_ptr<ImagePlugin> Load(const std::string& path, std::string& error);
    ~ImagePlugin();
    ImagePlugin(const ImagePlugin&) = delete;
    ImagePlugin& operator=(const ImagePlugin&) = delete;

    /// True when the plug-in writes files named like name.
    bool IsWritable(const Base_UTF16String& name) const;
    /// The picture extensions the plug-in writes (".png", ...).
    std::vector<std::string> WriteExtensions() const;
    /// The same as ".png, .jpg, ...".
    std::string WriteExtensionsText() const;
    /// A new writer that shares parameters with the factory; null and a
    /// one-line reason when the plug-in refuses them.
    std::shared_ptr<Base_Writer> CreateWriter(const Image_WriterParameters& parameters,
                                              std::string& error) const;
    /// Prepares the renderer the plug-in draws with (its GL context, compiled
    /// drawing code and the buffers of pictures of size) on the calling
    /// thread, when the plug-in's libraries offer that; otherwise does
    /// nothing. Blocks until done.
    void WarmUpRenderer(const Image_PictureSize& size) const;
    /// The library file that holds the plug-in's factory entry (links
    /// followed), empty when unknown.
    std::filesystem::path LibraryFile() const;

private:
    /// What the view library a plug-in draws with offers for a warm-up.
    struct WarmUpFunctions {
        void (*plain)() = nullptr;
        void (*forSize)(std::uint32_t width, std::uint32_t height) = nullptr;
    };
    ImagePlugin(std::string name, internal::Base_LoadableModule library,
                std::unique_ptr<internal::Base_ConverterExportedFactory> factory,
                WarmUpFunctions warmUp, const void* entry);

    std::string myName;
    internal::Base_LoadableModule myLibrary;
    std::unique_ptr<internal::Base_ConverterExportedFactory> myFactory;
    WarmUpFunctions myWarmUp;
    /// The factory entry's code, which tells the library's file.
    const void* myEntry;
};

/// The parameters of a writer with settings applied (the plug-in's
/// defaults for those not set).
Image_WriterParameters WriterParametersOf(const WriterSettings& settings);

/// The plug-in named by the VELMOR_IMAGE_PLUGIN environment variable, or ""
/// for the linked one.
std::string PluginPathFromEnvironment();

/// The folder of this program's executable.
std::string ProgramFolder();

} // namespace velmor::render

#endif
