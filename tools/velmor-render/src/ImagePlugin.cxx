/*
 * Loads an image writer plug-in with dlopen, finds its factory entry point and its flat C
 * parameter functions with dlsym, and wraps them. Load fills Functions first, then makes the
 * factory; every other method goes through myFactory or myFunctions, and both point into the
 * library handle held in myLibrary. Apply passes WriterSettings to one writer through those
 * functions. DefaultPluginPath and ProgramFolder find the plug-in on disk.
 */
#include "ImagePlugin.hxx"

#include <velmor/Base_FileFormatRecognizer.hxx>

#include <cstdlib>
#include <filesystem>

#include <dlfcn.h>

namespace velmor::render {

namespace {
using CreateFactoryFunction = internal::Base_ConverterExportedFactory* (*)();
// The plug-in's flat C exports over Image_Writer::Parameters(): plain
// symbols, so a program that loads the plug-in at run time can reach them.
using WriterParametersFunction = void* (*)(void* writer);
using DeleteParametersFunction = void (*)(void* parameters);
using SetSizeFunction = void (*)(void* parameters, std::uint32_t value);
using SetColorFunction = void (*)(void* parameters, void* color);
using SetFlagFunction = void (*)(void* parameters, std::uint32_t value);
// Offered by the view library the plug-in draws with; optional.
using WarmUpFunction = void (*)();

// Returns false when dlsym finds no symbol of that name; function is then null.
template <class Function> bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}
} // namespace

// Pointers into the loaded library; each is valid only while myLibrary stays open.
struct ImagePlugin::Functions {
    CreateFactoryFunction createFactory = nullptr;
    WriterParametersFunction writerParameters = nullptr;
    DeleteParametersFunction deleteParameters = nullptr;
    SetSizeFunction setWidth = nullptr;
    SetSizeFunction setHeight = nullptr;
    SetColorFunction setBackgroundColor = nullptr;
    SetFlagFunction setShowPMI = nullptr;
    WarmUpFunction warmUpRenderer = nullptr;

    /// Resolves every entry; the name of the first one missing, or null.
    const char* ResolveAll(void* library) {
        // Checked before the table, so a library without the factory entry is reported by that
        // name.
        if (!Resolve(library, "CreateConverterFactory", createFactory)) {
            return "CreateConverterFactory";
        }
        // Every Resolve in the initializers runs while the array is built, so all pointers are
        // filled before the loop reports the first missing name in table order.
        const struct {
            const char* name;
            bool resolved;
        } entries[] = {
            {"CSharp_velmor_Image_Writer_Parameters",
             Resolve(library, "CSharp_velmor_Image_Writer_Parameters", writerParameters)},
            {"CSharp_velmor_delete_Image_WriterParameters",
             Resolve(library, "CSharp_velmor_delete_Image_WriterParameters", deleteParameters)},
            {"CSharp_velmor_Image_WriterParameters_SetWidth",
             Resolve(library, "CSharp_velmor_Image_WriterParameters_SetWidth", setWidth)},
            {"CSharp_velmor_Image_WriterParameters_SetHeight",
             Resolve(library, "CSharp_velmor_Image_WriterParameters_SetHeight", setHeight)},
            {"CSharp_velmor_Image_WriterParameters_SetBackgroundColor",
             Resolve(library, "CSharp_velmor_Image_WriterParameters_SetBackgroundColor",
                     setBackgroundColor)},
            {"CSharp_velmor_Image_WriterParameters_SetShowPMI",
             Resolve(library, "CSharp_velmor_Image_WriterParameters_SetShowPMI", setShowPMI)},
        };
        for (const auto& entry : entries) {
            if (!entry.resolved) {
                return entry.name;
            }
        }
        // Looked up in the plug-in and the libraries it loaded.
        Resolve(library, "ModelPrs_WarmUpOffscreenRenderer", warmUpRenderer);
        return nullptr;
    }
};

std::unique_ptr<ImagePlugin> ImagePlugin::Load(const std::string& path, std::string& error) {
    // RTLD_NOW resolves all of the library's undefined symbols here, so a missing dependency fails
    // this call instead of a later render. RTLD_LOCAL keeps its symbols from resolving those of
    // libraries loaded after it.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        error = "cannot load the image writer plug-in \"" + path +
                "\": " + (reason ? reason : "unknown reason");
        return nullptr;
    }
    auto functions = std::make_unique<Functions>();
    // A library that lacks any required export is closed again and named in error.
    if (const char* missing = functions->ResolveAll(library)) {
        ::dlclose(library);
        error = "\"" + path + "\" is not an image writer plug-in: it does not export " + missing;
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<ImagePlugin> plugin(new ImagePlugin(library, std::move(functions)));
    plugin->myFactory.reset(plugin->myFunctions->createFactory());
    // Returning here destroys plugin, and its destructor closes the library.
    if (!plugin->myFactory) {
        error = "the image writer plug-in \"" + path + "\" made no converter factory";
        return nullptr;
    }
    return plugin;
}

ImagePlugin::ImagePlugin(void* library, std::unique_ptr<Functions> functions)
    : myLibrary(library), myFunctions(std::move(functions)) {}

ImagePlugin::~ImagePlugin() {
    myFactory.reset(); // its code lives in the library
    ::dlclose(myLibrary);
}

bool ImagePlugin::IsWritable(const std::string& name) const {
    // The factory takes the name as UTF-16.
    return myFactory->IsWritable(Base_UTF16String(name));
}

std::string ImagePlugin::WriteExtensionsText() const {
    std::string text;
    const std::shared_ptr<internal::Base_FileFormatRecognizer> recognizer =
        myFactory->CreateRecognizer();
    if (recognizer) {
        for (const Base_ByteString& extension : recognizer->WriteExtensions()) {
            // Example: the extensions .png and .jpg give ".png, .jpg"; with no recognizer the text
            // is empty.
            text += (text.empty() ? "" : ", ") + std::string(extension.begin(), extension.end());
        }
    }
    return text;
}

std::shared_ptr<Base_Writer> ImagePlugin::CreateWriter() const {
    return myFactory->CreateWriter();
}

void ImagePlugin::Apply(const WriterSettings& settings, Base_Writer& writer) const {
    // A parameters handle sharing the writer's; released on every path.
    const std::unique_ptr<void, DeleteParametersFunction> parameters(
        myFunctions->writerParameters(&writer), myFunctions->deleteParameters);
    // Width and height are sent by separate calls, so either one can be set without the other.
    if (settings.width) {
        myFunctions->setWidth(parameters.get(), *settings.width);
    }
    if (settings.height) {
        myFunctions->setHeight(parameters.get(), *settings.height);
    }
    if (settings.background) {
        // A local copy is made because the setter takes a non-const pointer.
        ModelData_Color color = *settings.background;
        myFunctions->setBackgroundColor(parameters.get(), &color);
    }
    // Unlike the optional settings, this flag is sent on every call, as 1 or 0.
    myFunctions->setShowPMI(parameters.get(), settings.showPMI ? 1u : 0u);
}

void ImagePlugin::WarmUpRenderer() const {
    if (myFunctions->warmUpRenderer) {
        myFunctions->warmUpRenderer();
    }
}

std::string ProgramFolder() {
    std::error_code error;
    // /proc/self/exe is the Linux link to the running executable; if it cannot be read, "." is
    // returned.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
}

std::string DefaultPluginPath() {
    if (const char* fromEnvironment = std::getenv("VELMOR_IMAGE_PLUGIN")) {
        // An empty variable counts as unset.
        if (*fromEnvironment != '\0') {
            return fromEnvironment;
        }
    }
    // Example: a program in /usr/local/velmor/bin gives /usr/local/velmor/lib/libVelmorImage.so
    // once lexically_normal folds away the "..".
    return (std::filesystem::path(ProgramFolder()) / ".." / "lib" / "libVelmorImage.so")
        .lexically_normal()
        .string();
}

} // namespace velmor::render
