// The image writer plug-in, loaded at run time the way the framework loads
// converters: by path, through its CreateConverterFactory entry point.
#ifndef VELMOR_RENDER_IMAGEPLUGIN_HXX
#define VELMOR_RENDER_IMAGEPLUGIN_HXX

#include <velmor/Base_ConverterExportedFactory.hxx>
#include <velmor/ModelData_Color.hxx>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velmor::render {

/// Settings a run gives the writer; unset ones keep the plug-in's defaults.
struct WriterSettings {
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
    std::optional<ModelData_Color> background;
    bool showPMI = false;
};

/// Owns the loaded library and the factory it made. The factory is destroyed
/// before the library is unloaded; writers must not outlive this object.
class ImagePlugin {
public:
    /// Loads the library at path; null and a one-line reason on failure.
    static std::unique_ptr<ImagePlugin> Load(const std::string& path, std::string& error);
    ~ImagePlugin();
    ImagePlugin(const ImagePlugin&) = delete;
    ImagePlugin& operator=(const ImagePlugin&) = delete;

    /// True when the plug-in writes files named like name.
    bool IsWritable(const std::string& name) const;
    /// The picture extensions the plug-in writes, as ".png, .jpg, ...".
    std::string WriteExtensionsText() const;
    /// A new writer sharing the factory's parameters.
    std::shared_ptr<Base_Writer> CreateWriter() const;
    /// Sets the writer's parameters (and so those it shares).
    void Apply(const WriterSettings& settings, Base_Writer& writer) const;
    /// Prepares the renderer the plug-in draws with (its GL context and
    /// compiled drawing code) on the calling thread, when the libraries it
    /// loaded offer that; otherwise does nothing. Blocks until done.
    void WarmUpRenderer() const;

private:
    struct Functions;
    ImagePlugin(void* library, std::unique_ptr<Functions> functions);

    void* myLibrary;
    std::unique_ptr<Functions> myFunctions;
    std::unique_ptr<internal::Base_ConverterExportedFactory> myFactory;
};

/// Where the plug-in is looked for: the VELMOR_IMAGE_PLUGIN environment
/// variable when set, else libVelmorImage.so in ../lib beside this program.
std::string DefaultPluginPath();

/// The folder of this program's executable.
std::string ProgramFolder();

} // namespace velmor::render

#endif
