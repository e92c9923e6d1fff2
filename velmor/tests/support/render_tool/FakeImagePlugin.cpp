// A stand-in image writer plug-in for the tool's command-line tests: same
// entry point and parameters as the real one, but its picture is the
// background alone, so size and colour handling are checked without
// depending on the renderer.
//
// Models whose first part is named after a fault show what a bad model can
// do to the process that renders it (BREP and STL parts are named after
// their file):
// - "abort": the renderer aborts the process;
// - "overflow": the renderer overflows the stack;
// - "hang": the renderer never returns; it first writes its process id to
//   "hang.started" in the working folder;
// - "blank": the renderer makes no picture and logs why, as the real plug-in
//   does, naming the model by its name;
// - "warn": the renderer logs a warning and draws the picture;
// - "greedy": the renderer takes memory, 32 MB at a time and every byte
//   written, up to 1 GB (more than the memory limit a test sets), then
//   gives it back and draws the picture;
// - "slowsave": the save writes a hidden temporary file beside the target,
//   writes its process id to "slowsave.saving" and waits a second before it
//   renames the temporary file over the target.
// A save onto a folder fails and logs why, as the real plug-in does.
// FAKE_IMAGE_PLUGIN_FACTORY=out-of-memory makes the entry point throw
// std::bad_alloc, =none return no factory, =other-parameters return the
// factory of a writer with parameters of its own kind.
#include <Image_WriterParameters.hxx>
#include <Image_WriterParametersImpl.hxx>

#include <velmor/Base_FileName.hxx>
#include <velmor/Base_Logger.hxx>
#include <velmor/Base_WriterExportedFactory.hxx>
#include <velmor/Base_WriterFileFormatRecognizer.hxx>
#include <velmor/Base_Writer_Private.hxx>
#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace velmor;
namespace fs = std::filesystem;

void WritePid(const char* marker) {
    std::ofstream(marker) << ::getpid() << '\n';
}

// Never set: only makes the recursion below look bounded to the compiler.
volatile bool theOverflowEnds = false;

/// Uses about a page of stack per call, without end.
int Overflow(int depth) {
    if (theOverflowEnds) {
        return 0;
    }
    volatile char page[4096];
    page[depth % sizeof page] = static_cast<char>(depth);
    return Overflow(depth + 1) + page[(depth + 1) % sizeof page];
}

void ActOnFault(const std::string& name) {
    if (name == "abort") {
        std::abort();
    }
    if (name == "overflow") {
        Overflow(0);
    }
    if (name == "greedy") {
        constexpr std::size_t chunk = std::size_t{32} << 20;
        std::vector<std::unique_ptr<char[]>> held;
        for (int i = 0; i < 32; ++i) {
            held.emplace_back(new char[chunk]);
            std::memset(held.back().get(), 1, chunk);
        }
    }
    if (name == "hang") {
        WritePid("hang.started");
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
}

std::string FirstPartName(const ModelData_Model& model) {
    const std::vector<ModelData_SceneGraphElement> roots = model.Roots();
    return roots.empty() ? std::string() : roots.front().Name().ToUTF8();
}

void Log(int level, const std::string& text) {
    Base_Logger::GlobalInstance().ForcedLog(
        level, Base_UTF16String(text),
        internal::Base_LoggerLocationInfo(__FILE__, "FakeWriterPrivate", __LINE__));
}

class FakeWriterPrivate : public internal::Base_Writer_Private {
public:
    bool Transfer(const ModelData_Model& model,
                  const internal::ModelData_SceneGraphElementFilter&) override {
        myName = FirstPartName(model);
        ActOnFault(myName);
        if (myName == "blank") {
            Log(Base_Logger::Error, "cannot render \"" +
                                        Base_FileName::ToDisplayText(model.Name()) +
                                        "\": the renderer made no picture");
            hasPicture = false;
            return false;
        }
        if (myName == "warn") {
            Log(Base_Logger::Warning, "PMI not exported: two tables");
        }
        hasPicture = !model.IsEmpty();
        return hasPicture;
    }
    bool WriteFile(const Base_UTF16String& path) override {
        if (!hasPicture) {
            return false;
        }
        const fs::path target = Base_FileName::ToPath(path);
        std::error_code error;
        if (fs::is_directory(target, error)) {
            Log(Base_Logger::Error,
                "cannot write \"" + Base_FileName::ToDisplayText(path) + "\": it is a folder");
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
        if (myName != "slowsave") {
            return picture.Save(TCollection_AsciiString(Base_FileName::ToOcctPath(path).c_str()));
        }
        // OCCT picks the format by the name's extension: keep it last.
        const fs::path temporary = target.parent_path() / ("." + target.stem().string() +
                                                           ".saving" + target.extension().string());
        if (!picture.Save(TCollection_AsciiString(temporary.c_str()))) {
            return false;
        }
        WritePid("slowsave.saving");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        fs::rename(temporary, target, error);
        return !error;
    }

    Image_WriterParameters parameters;
    bool hasPicture = false;

private:
    std::string myName;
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

/// Parameters of another kind of writer, which an image writer factory's
/// users cannot set.
struct OtherParametersImpl : internal::Base_WriterParametersImpl {};
struct OtherParameters : Base_WriterParameters {
    OtherParameters() : Base_WriterParameters(new OtherParametersImpl) {}
};
class OtherWriter : public Base_Writer {
public:
    OtherWriter() : Base_Writer(new FakeWriterPrivate) {}
    OtherParameters& Parameters() { return myParameters; }

private:
    OtherParameters myParameters;
};
using OtherFactory = internal::Base_WriterExportedFactory<OtherWriter, OtherParameters,
                                                          OtherParametersImpl, FakeRecognizer>;

} // namespace

extern "C" __attribute__((visibility("default"))) velmor::internal::Base_ConverterExportedFactory*
CreateConverterFactory() {
    const char* failure = std::getenv("FAKE_IMAGE_PLUGIN_FACTORY");
    if (failure != nullptr && std::string(failure) == "out-of-memory") {
        throw std::bad_alloc();
    }
    if (failure != nullptr && std::string(failure) == "none") {
        return nullptr;
    }
    if (failure != nullptr && std::string(failure) == "other-parameters") {
        return new OtherFactory;
    }
    return new FakeFactory;
}
