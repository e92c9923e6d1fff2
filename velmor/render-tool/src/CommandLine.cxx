/*
 * Builds the velmor-render command line with CLI11 and turns it into RenderOptions. Plain options
 * write straight into RenderOptions. Numbers, colours, shards and limits are first read as text
 * into TextOptions, checked during parsing by Check-wrapped callbacks, and converted by
 * TakeTextOptions only after a successful parse, so only the options given overwrite the defaults.
 * ParseCommandLine answers help and usage errors itself and reports them through exitStatus. The
 * help footer lists the readable formats and the writable ones, which it asks of the linked
 * plug-in.
 */
#include "CommandLine.hxx"

#include "ColorText.hxx"
#include "ExitStatus.hxx"
#include "FileNames.hxx"
#include "Messages.hxx"
#include "NumberText.hxx"

#include <velmor/ModelData_ModelReader.hxx>

#include <CLI/CLI.hpp>

#include <functional>

namespace velmor::render {

namespace {
// These upper bounds are used both by the validators and by TakeTextOptions, so the check and the
// conversion agree.
constexpr std::uint32_t theMaximumSize = 16384;
constexpr std::uint32_t theMaximumJobs = 1024;
/// A memory limit of up to 4 PB, for the largest machines.
constexpr std::uint32_t theMaximumMegabytes = 4294967295u;

/// A validator of check (an error text, or ""); the option's type name
/// alone describes it in the help.
CLI::Validator Check(std::function<std::string(const std::string&)> check) {
    // CLI11 calls check with the option's text and treats a non-empty return as the error message.
    return CLI::Validator(std::move(check), std::string());
}

/// Why text is no whole number from 1 to maximum, or "".
std::string WholeNumberCheck(const std::string& text, const char* what, std::uint32_t maximum) {
    // An empty result means the text is acceptable; otherwise WholeNumberProblem builds the
    // message. For example, "0" for --width fails because the minimum is 1.
    return ParseWholeNumber(text, 1, maximum) ? std::string()
                                              : WholeNumberProblem(text, what, maximum);
}

std::string PictureFormatsText() {
    std::string error;
    // Loads the linked plug-in only to ask for its extensions. If it cannot be loaded, the help
    // still prints, with "none: " and the load error in place of the list.
    const std::unique_ptr<ImagePlugin> plugin = ImagePlugin::Linked(error);
    return plugin ? plugin->WriteExtensionsText() : std::string("none: ") + error;
}

// The footer is built before parsing, so the plug-in is queried on every run, whether help was
// asked for or not.
std::string Footer() {
    return "Models read: " + ReadableFormatsText() + ".\n" +
           "Pictures written: " + PictureFormatsText() +
           " (by the output's extension).\n\n"
           "With one input, --output names the picture. Otherwise the pictures mirror the\n"
           "inputs' folders below --output-dir (default: the current folder), from the\n"
           "deepest folder that holds every input: <folders>/<name>.<format> for each format;\n"
           "inputs of one folder that share a name keep their extension (part.brep.png,\n"
           "part.stl.png). Folders are searched for the formats above, hidden entries left\n"
           "out. Models are read, rendered and saved in worker processes, at most --jobs at\n"
           "once, each holding one model; a model that crashes its worker or takes longer\n"
           "than --timeout fails alone. Errors are printed in input order; progress is one\n"
           "line per input, or one status line on a terminal.\n\n"
           "Exit status: 0 all rendered, 1 an input could not be read, rendered or written,\n"
           "2 bad command line or unsupported output, 3 the plug-in cannot be loaded; stopped\n"
           "by SIGINT, SIGTERM, SIGHUP or SIGQUIT: 128 + the signal (a picture being saved is\n"
           "completed first).\n"
           "Environment: VELMOR_IMAGE_PLUGIN names the plug-in library when --plugin is not given.";
}
} // namespace

// Joins every supported format as "NAME (ext, ext)", separated by commas; the empty-string tests
// put separators only between entries.
std::string ReadableFormatsText() {
    std::string text;
    for (const ModelData_ModelReader::SupportedFormat& format :
         ModelData_ModelReader::SupportedFormats()) {
        std::string extensions;
        for (const Base_UTF16String& extension : format.extensions) {
            extensions += (extensions.empty() ? "" : ", ") + ShownText(extension);
        }
        text += (text.empty() ? "" : ", ") + ShownText(format.name) + " (" + extensions + ")";
    }
    return text;
}

namespace {
/// An option whose value is checked as text and read after parsing.
struct TextOption {
    std::string text;
    CLI::Option* option = nullptr;

    // Checks the option pointer as well as the count, so a TextOption whose option was never
    // registered reads as not given.
    bool Given() const { return option != nullptr && option->count() > 0; }
};

/// The options read as text, then turned into RenderOptions' values.
struct TextOptions {
    TextOption width;
    TextOption height;
    TextOption background;
    TextOption jobs;
    TextOption timeout;
    TextOption shard;
    TextOption memoryLimit;
};

/// What to render: models and folders, given or listed.
void AddInputOptions(CLI::App& app, RenderOptions& options) {
    // Positional inputs and --inputs-from both fill options.sources, and nothing here makes them
    // exclusive.
    app.add_option("inputs", options.sources.arguments,
                   "Model files to render, and folders to search for them")
        ->type_name("MODEL|FOLDER");
    CLI::Option* inputsFrom =
        app.add_option("--inputs-from", options.sources.listFile,
                       "File that lists models and folders, one a line (- for standard input)")
            ->type_name("FILE");
    // needs(inputsFrom) makes CLI11 reject -0 without --inputs-from.
    app.add_flag("-0,--null", options.sources.nulSeparated,
                 "The list of --inputs-from ends its entries in NUL bytes (as find -print0 "
                 "writes), not line breaks")
        ->needs(inputsFrom);
}

/// Where the pictures go and what they look like.
void AddPictureOptions(CLI::App& app, RenderOptions& options, TextOptions& texts) {
    CLI::Option* output =
        app.add_option("-o,--output", options.outputs.output,
                       "Picture file for a single input; its extension chooses the format")
            ->type_name("FILE")
            // An empty name would put the picture in the current folder,
            // named after the input: not what a script that lost its
            // variable meant.
            ->check(Check([](const std::string& text) {
                return text.empty() ? EmptyNameProblem() : std::string();
            }));
    // Both --output-dir and --format exclude --output, so a single named picture cannot be
    // combined with generated names.
    app.add_option("-d,--output-dir", options.outputs.outputDirectory,
                   "Folder of the pictures named after their inputs (made, when missing, as the "
                   "first picture is saved)")
        ->type_name("DIR")
        ->excludes(output);
    // The comma delimiter splits one argument into several formats, so "png,jpg" gives two
    // entries. capture_default_str shows the initial value of options.outputs.formats in the help.
    app.add_option("-f,--format", options.outputs.formats,
                   "Picture formats of outputs named after their inputs: png, jpg, jpeg, bmp; "
                   "several (png,jpg) give one picture each from one rendering")
        ->type_name("EXT")
        ->delimiter(',')
        ->capture_default_str()
        ->excludes(output);
    // Shared range text for width and height, e.g. " in pixels, 1 to 16384".
    const std::string sizeRange = " in pixels, 1 to " + std::to_string(theMaximumSize);
    texts.width.option = app.add_option("-W,--width", texts.width.text,
                                        "Picture width" + sizeRange + " (default 1024)")
                             ->type_name("PIXELS")
                             ->check(Check([](const std::string& text) {
                                 return WholeNumberCheck(text, "pixels", theMaximumSize);
                             }));
    texts.height.option = app.add_option("-H,--height", texts.height.text,
                                         "Picture height" + sizeRange + " (default 1024)")
                              ->type_name("PIXELS")
                              ->check(Check([](const std::string& text) {
                                  return WholeNumberCheck(text, "pixels", theMaximumSize);
                              }));
    texts.background.option = app.add_option("-b,--background", texts.background.text,
                                             std::string("Background colour: ") +
                                                 ColorSyntaxText() + " (default opaque black)")
                                  ->type_name("COLOUR")
                                  ->check(Check([](const std::string& text) {
                                      // Validation parses the colour only to test it;
                                      // TakeTextOptions parses it again to get the value.
                                      return ParseColor(text) ? std::string() : ColourProblem(text);
                                  }));
    // The flag sets options.writer.showPMI directly, so it needs no text step.
    app.add_flag("--pmi", options.writer.showPMI,
                 "Show the PMI of the model's first saved view, seen from its camera");
}

/// How the run goes: workers, limits, resuming, reporting, sharing out.
void AddRunOptions(CLI::App& app, RenderOptions& options, TextOptions& texts) {
    // Capped at 1024 workers. When the option is not given, options.jobs keeps its value from
    // RenderOptions.
    texts.jobs.option =
        app.add_option("-j,--jobs", texts.jobs.text,
                       "Models rendered at once, each in a worker process of its own (default: "
                       "the number of processors)")
            ->type_name("N")
            ->check(Check([](const std::string& text) {
                return WholeNumberCheck(text, "worker processes", theMaximumJobs);
            }));
    // The help text is assembled from MaximumSeconds and DefaultBatchTimeoutSeconds, so the
    // numbers shown follow those constants.
    texts.timeout.option =
        app.add_option("-t,--timeout", texts.timeout.text,
                       "Seconds a model may take to read, render and save before it is given up "
                       "(0: no limit; at most " +
                           std::to_string(MaximumSeconds) + "; default: " +
                           std::to_string(static_cast<int>(DefaultBatchTimeoutSeconds)) +
                           " with several inputs, no limit with one)")
            ->type_name("SECONDS")
            ->check(Check([](const std::string& text) {
                return ParseSeconds(text) ? std::string() : SecondsProblem(text);
            }));
    app.add_option("--plugin", options.pluginPath,
                   "Another build of the image writer plug-in to load (default: the one "
                   "velmor-render is linked with)")
        ->type_name("LIBRARY");
    app.add_flag("--skip-up-to-date", options.skipUpToDate,
                 "Leave out inputs whose every picture exists and is newer than they are (as "
                 "make does)");
    app.add_option("--report", options.reportPath,
                   "Write one JSON object per input to FILE, a line each, as inputs finish")
        ->type_name("FILE");
    // ParseShard decides validity; by the help text K must be below N, so "2/4" is the third of
    // four parts.
    texts.shard.option =
        app.add_option("--shard", texts.shard.text,
                       "Render part K of N (0 <= K < N) of the inputs, in byte order of their "
                       "paths: N runs with K = 0 to N - 1 render each input once")
            ->type_name("K/N")
            ->check(Check([](const std::string& text) {
                return ParseShard(text) ? std::string() : ShardProblem(text);
            }));
    // Unlike the other counts, 0 is accepted here and means no limit. The largest value is the
    // 32-bit maximum.
    texts.memoryLimit.option =
        app.add_option("--memory-limit", texts.memoryLimit.text,
                       "Megabytes a worker may hold; a model that needs more fails alone (0: no "
                       "limit; default: the machine's memory shared by the workers)")
            ->type_name("MB")
            ->check(Check([](const std::string& text) {
                return ParseWholeNumber(text, 0, theMaximumMegabytes)
                           ? std::string()
                           : MegabytesProblem(text, theMaximumMegabytes);
            }));
    app.add_flag("--allow-outside-references", options.allowOutsideReferences,
                 "Let a model read files it refers to (glTF buffers and images, OBJ material "
                 "libraries and textures) outside its own folder and the folders below it");
    app.add_flag("-q,--quiet", options.quiet, "No progress lines");
    app.add_flag("--version", options.printVersion,
                 "Print the versions of velmor-render, the plug-in and Open CASCADE, and exit");
}

/// The values of the options given as text (each checked while parsing).
void TakeTextOptions(const TextOptions& texts, RenderOptions& options) {
    // Each branch runs only for an option given on the command line, so RenderOptions keeps its
    // defaults otherwise. The texts were already checked, with the same bounds, during parsing.
    if (texts.width.Given()) {
        options.writer.width = ParseWholeNumber(texts.width.text, 1, theMaximumSize);
    }
    if (texts.height.Given()) {
        options.writer.height = ParseWholeNumber(texts.height.text, 1, theMaximumSize);
    }
    if (texts.background.Given()) {
        options.writer.background = ParseColor(texts.background.text);
    }
    if (texts.jobs.Given()) {
        // Only jobs is dereferenced. The validator has already accepted this text with the same
        // bounds, so the optional holds a value.
        options.jobs = *ParseWholeNumber(texts.jobs.text, 1, theMaximumJobs);
    }
    if (texts.timeout.Given()) {
        options.timeoutSeconds = ParseSeconds(texts.timeout.text);
    }
    if (texts.shard.Given()) {
        options.shard = ParseShard(texts.shard.text);
    }
    if (texts.memoryLimit.Given()) {
        options.memoryLimitMegabytes =
            ParseWholeNumber(texts.memoryLimit.text, 0, theMaximumMegabytes);
    }
}
} // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err) {
    ParsedCommandLine parsed;
    CLI::App app("Renders CAD models to pictures with the VelmorImage plug-in. Without an input "
                 "it renders the bundled sample model.",
                 "velmor-render");
    app.footer(Footer());
    TextOptions texts;
    AddInputOptions(app, parsed.options);
    AddPictureOptions(app, parsed.options, texts);
    AddRunOptions(app, parsed.options, texts);
    // In CLI11, CallForHelp derives from ParseError, so it must be caught first or --help would be
    // reported as a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        std::fputs(app.help().c_str(), out);
        parsed.exitStatus = ExitSuccess;
        return parsed;
    } catch (const CLI::ParseError& error) {
        PrintError(err, std::string(error.what()) + " (see --help)");
        parsed.exitStatus = ExitUsage;
        return parsed;
    }
    // Reached only after a clean parse. exitStatus stays empty, which tells the caller to go on
    // with the run.
    TakeTextOptions(texts, parsed.options);
    return parsed;
}

} // namespace velmor::render
