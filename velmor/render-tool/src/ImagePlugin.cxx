/*
 * Builds ImagePlugin objects around a converter factory and forwards writability checks, extension
 * queries and writer creation to it. The factory comes from a CreateConverterFactory entry, either
 * the one linked into this program or one exported by a library loaded from a path. Both Linked
 * and Load pass that entry through MakeFactory, which turns any exception or null result into a
 * one-line reason in error and a null return. The loaded library stays owned by the object as long
 * as the factory, and the two optional warm-up functions are kept as plain pointers that
 * WarmUpRenderer checks before use. Free helpers build writer parameters from settings, read the
 * plug-in path from the environment and find the program's folder.
 */
#include "ImagePlugin.hxx"

#include "Messages.hxx"
#include "VersionText.hxx"

#include <Image_ConverterExportedFactory.hxx>
#include <Image_WriterParameters.hxx>

#include <velmor/Base_FileFormatRecognizer.hxx>
#include <velmor/ModelPrs_OffscreenWarmUp.hxx>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <new>

namespace velmor::render {

namespace {
using CreateFactoryFunction = internal::Base_ConverterExportedFactory* (*)();

/// The factory of entry, or null and why. The entry is extern "C" but may
/// throw (std::bad_alloc when memory runs out): nothing leaves this call.
std::unique_ptr<internal::Base_ConverterExportedFactory>
MakeFactory(CreateFactoryFunction entry, const std::string& name, std::string& error) {
    // Declared before the try so the factory outlives it; it owns the object as soon as entry
    // returns.
    std::unique_ptr<internal::Base_ConverterExportedFactory> factory;
    try {
        factory.reset(entry());
    } catch (const std::bad_alloc&) {
        error = PluginProblemSentence(name, "ran out of memory making its factory");
        return nullptr;
    } catch (const std::exception& failure) {
        error = PluginProblemSentence(name,
                                      std::string("failed making its factory: ") + failure.what());
        return nullptr;
    } catch (...) {
        error = PluginProblemSentence(name, "failed making its factory");
        return nullptr;
    }
    // A null result without an exception is a failure too: error is set and the null pointer
    // returned, so callers test the pointer alone.
    if (!factory) {
        error = PluginProblemSentence(name, "made no converter factory");
    }
    return factory;
}
} // namespace

std::unique_ptr<ImagePlugin> ImagePlugin::Linked(std::string& error) {
    // The name in this plug-in's messages; unlike a loaded one's path, it is not quoted.
    const std::string name = "linked into velmor-render";
    std::unique_ptr<internal::Base_ConverterExportedFactory> factory = MakeFactory(
        []() -> internal::Base_ConverterExportedFactory* { return ::CreateConverterFactory(); },
        name, error);
    if (!factory) {
        return nullptr;
    }
    // Both warm-up functions come from this program's own link, so both are always set here.
    WarmUpFunctions warmUp;
    warmUp.plain = &ModelPrs_WarmUpOffscreenRenderer;
    warmUp.forSize = &ModelPrs_WarmUpOffscreenRendererForSize;
    // No library was loaded, so the module is default-constructed; the linked entry's address is
    // kept so LibraryFile can still tell which file holds it.
    return std::unique_ptr<ImagePlugin>(
        new ImagePlugin(name, internal::Base_LoadableModule(), std::move(factory), warmUp,
                        reinterpret_cast<const void*>(&::CreateConverterFactory)));
}

std::unique_ptr<ImagePlugin> ImagePlugin::Load(const std::string& path, std::string& error) {
    // A library the user names: bound at once, so one built against other
    // versions is refused here with what it misses.
    std::string reason;
    // reason receives the loader's explanation, which goes into the LoadPlugin failure when the
    // library cannot be loaded.
    internal::Base_LoadableModule library = internal::Base_LoadableModule::Load(
        path, reason, internal::Base_LoadableModule::Binding::Now);
    if (!library) {
        error = Sentence(Failure{Action::LoadPlugin, path, reason});
        return nullptr;
    }
    const auto entry = library.Entry<CreateFactoryFunction>("CreateConverterFactory", reason);
    if (entry == nullptr) {
        error = NotAPluginSentence("\"" + path + "\"", "it does not export CreateConverterFactory");
        return nullptr;
    }
    // The quoted path names this plug-in in every later message, including those from
    // CreateWriter.
    const std::string name = "\"" + path + "\"";
    std::unique_ptr<internal::Base_ConverterExportedFactory> factory =
        MakeFactory(entry, name, error);
    if (!factory) {
        return nullptr;
    }
    // Offered by the view library a real plug-in draws with (looked up in the
    // plug-in and the libraries it loaded); a stand-in may have none, an
    // older build only the first.
    WarmUpFunctions warmUp;
    // Symbol gives an untyped address, cast to the member's function type; a null result leaves
    // that function unset, and WarmUpRenderer then skips it.
    warmUp.plain = reinterpret_cast<decltype(warmUp.plain)>(
        library.Symbol("ModelPrs_WarmUpOffscreenRenderer"));
    warmUp.forSize = reinterpret_cast<decltype(warmUp.forSize)>(
        library.Symbol("ModelPrs_WarmUpOffscreenRendererForSize"));
    // The library is moved into the object so it stays loaded for as long as the factory and any
    // writer made from it.
    return std::unique_ptr<ImagePlugin>(new ImagePlugin(name, std::move(library),
                                                        std::move(factory), warmUp,
                                                        reinterpret_cast<const void*>(entry)));
}

ImagePlugin::ImagePlugin(std::string name, internal::Base_LoadableModule library,
                         std::unique_ptr<internal::Base_ConverterExportedFactory> factory,
                         WarmUpFunctions warmUp, const void* entry)
    : myName(std::move(name)), myLibrary(std::move(library)), myFactory(std::move(factory)),
      myWarmUp(warmUp), myEntry(entry) {}

ImagePlugin::~ImagePlugin() {
    // Members already go in reverse declaration order, which puts myFactory before myLibrary; the
    // explicit reset keeps that order even if the declarations move.
    myFactory.reset(); // its code lives in the library
}

bool ImagePlugin::IsWritable(const Base_UTF16String& name) const {
    // myFactory is never null here: Linked and Load only construct an ImagePlugin after
    // MakeFactory returned a factory.
    return myFactory->IsWritable(name);
}

std::vector<std::string> ImagePlugin::WriteExtensions() const {
    // Extensions are copied byte for byte from the recognizer; a factory that makes no recognizer
    // yields an empty list.
    std::vector<std::string> extensions;
    const std::shared_ptr<internal::Base_FileFormatRecognizer> recognizer =
        myFactory->CreateRecognizer();
    if (recognizer) {
        for (const Base_ByteString& extension : recognizer->WriteExtensions()) {
            extensions.emplace_back(extension.begin(), extension.end());
        }
    }
    return extensions;
}

std::string ImagePlugin::WriteExtensionsText() const {
    std::string text;
    for (const std::string& extension : WriteExtensions()) {
        // For {".png", ".jpg"} this gives ".png, .jpg"; an empty list gives "".
        text += (text.empty() ? "" : ", ") + extension;
    }
    return text;
}

Image_WriterParameters WriterParametersOf(const WriterSettings& settings) {
    Image_WriterParameters parameters;
    // Only the settings that hold a value are applied, so the others keep the defaults of
    // Image_WriterParameters; showPMI has no unset state and is always applied.
    if (settings.width) {
        parameters.SetWidth(*settings.width);
    }
    if (settings.height) {
        parameters.SetHeight(*settings.height);
    }
    if (settings.background) {
        parameters.SetBackgroundColor(*settings.background);
    }
    parameters.SetShowPMI(settings.showPMI);
    return parameters;
}

std::shared_ptr<Base_Writer> ImagePlugin::CreateWriter(const Image_WriterParameters& parameters,
                                                       std::string& error) const {
    // The parameters go to the factory before the writer is made; a factory that refuses them is
    // reported as not being an image plug-in.
    if (!myFactory->SetWriterParameters(parameters)) {
        error = NotAPluginSentence(myName, "it does not take image writer parameters");
        return nullptr;
    }
    std::shared_ptr<Base_Writer> writer = myFactory->CreateWriter();
    if (!writer) {
        error = PluginProblemSentence(myName, "made no writer");
    }
    return writer;
}

void ImagePlugin::WarmUpRenderer(const Image_PictureSize& size) const {
    // The sized function is preferred when both exist; with only the plain one, the size is not
    // passed on, and with neither nothing happens.
    if (myWarmUp.forSize != nullptr) {
        myWarmUp.forSize(size.width, size.height);
    } else if (myWarmUp.plain != nullptr) {
        myWarmUp.plain();
    }
}

std::filesystem::path ImagePlugin::LibraryFile() const {
    // Resolved from the entry's address, the same way for linked and loaded plug-ins.
    return LibraryFileOf(myEntry);
}

std::string PluginPathFromEnvironment() {
    const char* fromEnvironment = std::getenv("VELMOR_IMAGE_PLUGIN");
    // An unset variable and one set to an empty value both give "", which selects the linked
    // plug-in.
    return fromEnvironment != nullptr ? std::string(fromEnvironment) : std::string();
}

std::string ProgramFolder() {
    std::error_code error;
    // Relies on Linux's /proc; if the link cannot be read the current folder "." is used instead.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
}

} // namespace velmor::render
