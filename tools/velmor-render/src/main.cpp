// velmor-render: renders CAD models to pictures through the image writer
// plug-in, loaded the way the framework loads it.
#include "ColorText.hxx"
#include "ExitStatus.hxx"
#include "ModelPrefetcher.hxx"
#include "RenderCommand.hxx"

#include <CLI/CLI.hpp>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <OSD.hxx>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

using namespace velmor::render;

namespace {

const char* const Description =
    "Renders CAD models (STEP, IGES, BREP, STL) to pictures (PNG, JPEG, BMP) with the "
    "VelmorImage plug-in. Without an input it renders the bundled sample model.";

const char* const Footer =
    "With one input, --output names the picture; otherwise each input is written to\n"
    "<output-dir>/<input name>.<format> for each format.\n\n"
    "Exit status: 0 all rendered, 1 an input could not be read, rendered or written,\n"
    "2 bad command line or unsupported output, 3 the plug-in cannot be loaded.\n"
    "Environment: VELMOR_IMAGE_PLUGIN names the plug-in library when --plugin is not given.";

/// Accepts what ParseColor accepts.
struct ColorValidator : CLI::Validator {
    // CLI11 calls func_ on each value; an empty string accepts it, and any other text becomes the
    // parse error.
    ColorValidator() {
        name_ = "COLOUR";
        func_ = [](const std::string& text) {
            return ParseColor(text) ? std::string()
                                    : "not a colour: \"" + text + "\" (use " +
                                          std::string(ColorSyntaxText()) + ")";
        };
    }
};

} // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string background;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    CLI::App app(Description, "velmor-render");
    app.footer(Footer);
    // With no inputs the list stays empty, and RunRender then renders the sample model.
    app.add_option("inputs", options.outputs.inputs, "Model files to render")->type_name("MODEL");
    CLI::Option* output =
        app.add_option("-o,--output", options.outputs.output,
                       "Picture file for a single input; its extension chooses the format")
            ->type_name("FILE");
    // Giving this together with --output is a parse error, which ends with ExitUsage.
    app.add_option("-d,--output-dir", options.outputs.outputDirectory,
                   "Folder of the pictures named after their inputs (made if missing)")
        ->type_name("DIR")
        ->excludes(output);
    // "-f png,jpg" splits into two formats; capture_default_str shows the initial contents of
    // formats in the help.
    app.add_option("-f,--format", options.outputs.formats,
                   "Picture formats of outputs named after their inputs: png, jpg, jpeg, bmp; "
                   "several (png,jpg) give one picture each from one rendering")
        ->type_name("EXT")
        ->delimiter(',')
        ->capture_default_str()
        ->excludes(output);
    // The range is checked at parse time; the value reaches the writer only if the option was
    // given (see below), so WriterSettings keeps its own default otherwise.
    CLI::Option* widthOption =
        app.add_option("-W,--width", width, "Picture width in pixels (default 1024)")
            ->check(CLI::Range(1u, 16384u));
    CLI::Option* heightOption =
        app.add_option("-H,--height", height, "Picture height in pixels (default 1024)")
            ->check(CLI::Range(1u, 16384u));
    CLI::Option* backgroundOption =
        app.add_option("-b,--background", background,
                       std::string("Background colour: ") + ColorSyntaxText() +
                           " (default opaque black)")
            ->check(ColorValidator());
    app.add_flag("--pmi", options.writer.showPMI,
                 "Show the PMI of the model's first saved view, seen from its camera");
    app.add_option("--plugin", options.pluginPath,
                   "Image writer plug-in library (default: ../lib/libVelmorImage.so beside "
                   "this program)")
        ->type_name("LIBRARY");
    app.add_flag("-q,--quiet", options.quiet, "No progress lines");

    // Faults inside OCCT (some malformed files trigger them) become exceptions
    // that the importer reports as a malformed file instead of a crash.
    OSD::SetSignal(false);
    // Standard output carries the progress lines only: of OCCT's own
    // messages, failures go to standard error and the rest is dropped.
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    // Removes the default printers so that no OCCT message reaches standard output; only failures
    // are printed, to standard error.
    messenger->ChangePrinters().Clear();
    messenger->AddPrinter(new Message_PrinterOStream("cerr", false, Message_Fail));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // Prints the help and returns CLI11's status for it.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "velmor-render: error: %s (see --help)\n", error.what());
        // Any other parse failure, such as an out-of-range width or an unknown option, ends here
        // before anything is rendered.
        return ExitUsage;
    }
    // count() tells a given value from the zero placeholder, which would otherwise overwrite the
    // default size.
    if (widthOption->count() > 0) {
        options.writer.width = width;
    }
    if (heightOption->count() > 0) {
        options.writer.height = height;
    }
    if (backgroundOption->count() > 0) {
        // The validator has already accepted this text, so ParseColor yields a colour here.
        options.writer.background = ParseColor(background);
    }
    // Kept if RunRender throws, so an escaped exception ends with status 1.
    int status = ExitRenderFailed;
    try {
        status = RunRender(std::move(options), stdout, stderr);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "velmor-render: error: out of memory\n");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "velmor-render: error: %s\n", failure.what());
    }
    if (ModelPrefetcher::UnfinishedReads() > 0) {
        // A run that stopped early left a read going: end now rather than
        // wait for it or tear OCCT down under its feet.
        std::fflush(nullptr);
        // _Exit skips static destructors and atexit handlers, which is why stdio was flushed by
        // hand just before.
        std::_Exit(status);
    }
    return status;
}
