// The tool's command line, run as a process against a stand-in plug-in whose
// pictures are the background alone: exit statuses, progress and error
// lines, where pictures go, and their decoded size and colour.
#include "ToolRun.hxx"

#include <velmor/ModelData_ModelReader.hxx>

#include <Standard_Version.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The path is relative to the scratch folder. The colour is checked at the first and last pixel,
// within 1 per channel.
struct ExpectedPicture {
    std::string path;
    std::size_t width;
    std::size_t height;
    Picture::Rgb colour;
};

struct CommandRow {
    std::string name;
    std::vector<std::string> args;
    // Zero unless the row says otherwise.
    int exitStatus = 0;
    /// Exact standard output, unless outContains is set.
    std::string out;
    std::string err;
    std::vector<ExpectedPicture> pictures;
    // Paths relative to the scratch folder that must not exist after the run.
    std::vector<std::string> absentFiles;
    std::optional<std::string> outContains;
    // When true, the test appends --plugin with the fake plug-in's path. OwnPlugin turns this off.
    bool passPlugin = true;
    // Entries of the form NAME=value, passed to RunTool for the tool process.
    std::vector<std::string> environment;

    // Each builder returns a changed copy, so rows chain calls such as .Pictures(...).Absent(...)
    // on a temporary without touching the original.
    CommandRow Pictures(std::vector<ExpectedPicture> expected) const {
        CommandRow row = *this;
        row.pictures = std::move(expected);
        return row;
    }
    CommandRow Absent(std::vector<std::string> files) const {
        CommandRow row = *this;
        row.absentFiles = std::move(files);
        return row;
    }
    CommandRow OutContains(std::string text) const {
        CommandRow row = *this;
        row.outContains = std::move(text);
        return row;
    }
    /// The row names its own plug-in (or none): no --plugin is added.
    CommandRow OwnPlugin(std::vector<std::string> env = {}) const {
        // The given environment replaces any the row had, rather than being added to it.
        CommandRow row = *this;
        row.passPlugin = false;
        row.environment = std::move(env);
        return row;
    }
};

// Lets gtest print a row by its name instead of its fields.
void PrintTo(const CommandRow& row, std::ostream* os) {
    *os << row.name;
}

// Sets the fields every row needs. Pictures, absent files and plug-in choice come from the builder
// calls.
CommandRow Row(std::string name, std::vector<std::string> args, int exitStatus, std::string out,
               std::string err) {
    CommandRow row;
    row.name = std::move(name);
    row.args = std::move(args);
    row.exitStatus = exitStatus;
    row.out = std::move(out);
    row.err = std::move(err);
    return row;
}

// The prefix expected on every error line in standard error. Usage errors add seeHelp at the end.
const std::string kError = "velmor-render: error: ";

/// Models every row can use: copies of the sample (one in a subfolder, one
/// whose name is not UTF-8, some whose names hold control characters), a
/// file that is no model, small BREP models (named after what the stand-in
/// plug-in does when it renders them, or plain: "one", "two"), an empty
/// folder and a folder named like a picture.
void LayOutModels(const ScratchFolder& folder) {
    // Every run gets fresh copies of the sample in its own scratch folder, so rows cannot see each
    // other's outputs.
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "a.step");
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "b.step");
    // The name holds byte 0xE9 on its own, which is not valid UTF-8. The rows expect the tool to
    // print it as \xE9 and to keep that exact byte in the picture's name.
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "caf\xe9.step");
    fs::create_directories(folder.Path() / "sub");
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "sub" / "a.step");
    folder.Write("broken.step", "not a model\n");
    // All eight files are the same wedge. Only the name differs, and the fake plug-in acts on the
    // name: abort, overflow, hang, blank, warn, greedy.
    for (const char* name :
         {"abort", "overflow", "hang", "blank", "warn", "greedy", "one", "two"}) {
        fs::copy_file(OCCT_SAMPLE_DATA "/occ/wedge_ok.brep",
                      folder.Path() / (std::string(name) + ".brep"));
    }
    // A folder named folder.png, so that writing a picture to that name must fail with "it is a
    // folder".
    fs::create_directories(folder.Path() / "folder.png");
    fs::create_directories(folder.Path() / "empty");
    // Names that would forge a progress line, or drive the terminal.
    fs::create_directories(folder.Path() / "forged\n[2");
    // Printed raw, this name would add a line that looks like another input's progress. The rows
    // expect each line break printed as \x0A.
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "forged\n[2/2] b.step -> b.png\n.step");
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "\x1b[2Jclear.step");
    // The file is not a model, so its name appears in an error message, where the control bytes
    // must be escaped too.
    folder.Write("bad\x1b]0;title\x07.step", "not a model\n");
}

// Exit statuses across the rows: 0 when every input succeeds, including a shard with no inputs or
// a folder with no models. Status 1 means an input could not be read, rendered or written while
// the others carried on. Status 2 covers usage errors, including unsupported picture formats,
// which are refused before anything is written. Status 3 means the plug-in could not be loaded or
// is not an image writer.
std::vector<CommandRow> Rows() {
    // Ends every unsupported-format error. A single unsupported format among several stops the
    // whole run, so not even a.png gets written.
    const std::string supported = "(supported: .png, .bmp)";
    // Ends every usage error. Errors about files and rendering end with a plain line break
    // instead.
    const std::string seeHelp = " (see --help)\n";
    // The fake plug-in draws only the background. Its behaviour depends on the model's name, and
    // its factory depends on FAKE_IMAGE_PLUGIN_FACTORY. It carries no version, so --version
    // reports it as unknown.
    const std::string fake = FAKE_IMAGE_PLUGIN;
    // A shared library that does not export CreateConverterFactory. The tool must refuse it with
    // status 3.
    const std::string notAPlugin = NOT_A_PLUGIN;
    // Rows whose model crashes, overflows the stack, hangs past --timeout or exceeds
    // --memory-limit fail only that model. They name the signal or the limit, and the models
    // before and after it still produce pictures, even with --jobs 1. A progress line keeps the
    // input's position, such as [3/3], so gaps in the numbering show which inputs failed.
    return {
        Row("HelpIsPrinted", {"--help"}, 0, "", "").OutContains("Usage: velmor-render"),
        Row("OneInputToANamedFile",
            {"a.step", "-o", "pic.png", "-W", "320", "-H", "200", "-b", "#ff8000"}, 0,
            "[1/1] a.step -> pic.png\n", "")
            .Pictures({{"pic.png", 320, 200, {255, 128, 0}}}),
        Row("ColourAsComponents",
            {"a.step", "-o", "pic.bmp", "-W", "16", "-H", "8", "-b", "0,0.5,1"}, 0,
            "[1/1] a.step -> pic.bmp\n", "")
            .Pictures({{"pic.bmp", 16, 8, {0, 128, 255}}}),
        Row("DefaultsAre1024SquareOnBlack", {"a.step", "-o", "pic.png"}, 0,
            "[1/1] a.step -> pic.png\n", "")
            .Pictures({{"pic.png", 1024, 1024, {0, 0, 0}}}),
        Row("OneInputNamedAfterItself", {"a.step", "-W", "8", "-H", "8"}, 0,
            "[1/1] a.step -> a.png\n", "")
            .Pictures({{"a.png", 8, 8, {0, 0, 0}}}),
        Row("SeveralInputsIntoAFolder",
            {"a.step", "b.step", "-d", "out/pics", "-f", "bmp", "-W", "8", "-H", "4", "-b",
             "#102030"},
            0, "[1/2] a.step -> out/pics/a.bmp\n[2/2] b.step -> out/pics/b.bmp\n", "")
            .Pictures(
                {{"out/pics/a.bmp", 8, 4, {16, 32, 48}}, {"out/pics/b.bmp", 8, 4, {16, 32, 48}}}),
        Row("SeveralFormatsFromOneRendering",
            {"a.step", "b.step", "-f", "png,bmp", "-W", "8", "-H", "8", "-b", "#ffffff"}, 0,
            "[1/2] a.step -> a.png, a.bmp\n[2/2] b.step -> b.png, b.bmp\n", "")
            .Pictures({{"a.png", 8, 8, {255, 255, 255}},
                       {"a.bmp", 8, 8, {255, 255, 255}},
                       {"b.png", 8, 8, {255, 255, 255}},
                       {"b.bmp", 8, 8, {255, 255, 255}}}),
        Row("OneUnsupportedFormatAmongSeveral", {"a.step", "-f", "png,gif"}, 2, "",
            kError + "cannot write \"a.gif\": unsupported picture format " + supported + "\n")
            .Absent({"a.png", "a.gif"}),
        Row("QuietPrintsNothing", {"a.step", "-q", "-W", "8", "-H", "8"}, 0, "", "")
            .Pictures({{"a.png", 8, 8, {0, 0, 0}}}),
        Row("NoInputRendersTheSample", {"-W", "8", "-H", "8", "-d", "out"}, 0, "", "")
            .OutContains("sample.step -> out/sample.png\n")
            .Pictures({{"out/sample.png", 8, 8, {0, 0, 0}}}),
        Row("PluginFromTheEnvironment", {"a.step", "-W", "8", "-H", "8"}, 0,
            "[1/1] a.step -> a.png\n", "")
            .OwnPlugin({"VELMOR_IMAGE_PLUGIN=" + fake})
            .Pictures({{"a.png", 8, 8, {0, 0, 0}}}),
        Row("MissingInput", {"missing.step", "-o", "pic.png"}, 1, "",
            kError + "cannot read \"missing.step\": file not found\n")
            .Absent({"pic.png"}),
        Row("InputThatIsNoModel", {"broken.step", "-o", "pic.png"}, 1, "",
            kError + "cannot read \"broken.step\": malformed STEP file\n")
            .Absent({"pic.png"}),
        Row("OneBadInputDoesNotStopTheOthers", {"broken.step", "a.step", "-W", "8", "-H", "8"}, 1,
            "[2/2] a.step -> a.png\n",
            kError + "cannot read \"broken.step\": malformed STEP file\n")
            .Pictures({{"a.png", 8, 8, {0, 0, 0}}})
            .Absent({"broken.png"}),
        Row("UnsupportedOutputExtension", {"a.step", "-o", "pic.tif"}, 2, "",
            kError + "cannot write \"pic.tif\": unsupported picture format " + supported + "\n")
            .Absent({"pic.tif"}),
        Row("OutputWithoutAnExtension", {"a.step", "-o", "picture"}, 2, "",
            kError + "cannot write \"picture\": unsupported picture format " + supported + "\n")
            .Absent({"picture"}),
        Row("UnsupportedFormat", {"a.step", "-f", "gif"}, 2, "",
            kError + "cannot write \"a.gif\": unsupported picture format " + supported + "\n")
            .Absent({"a.gif"}),
        Row("FolderNotMadeWhenEveryInputFails", {"missing.step", "broken.step", "-d", "out"}, 1, "",
            kError + "cannot read \"missing.step\": file not found\n" + kError +
                "cannot read \"broken.step\": malformed STEP file\n")
            .Absent({"out"}),
        Row("OutputThatIsAFolder", {"a.step", "-o", "folder.png"}, 1, "",
            kError + "cannot write \"folder.png\": it is a folder\n"),
        Row("OutputNamedOnlyAnExtension", {"a.step", "-o", "sub/.PNG"}, 2, "",
            kError + "cannot write \"sub/.PNG\": the name has no file name before its "
                     "extension\n"),
        Row("OutputNameTooLong", {"a.step", "-o", std::string(300, 'n') + ".png"}, 1, "",
            kError + "cannot write \"" + std::string(300, 'n') + ".png\": File name too long\n"),
        Row("RendererThatSaysWhy", {"blank.brep", "b.step", "-W", "8", "-H", "8"}, 1,
            "[2/2] b.step -> b.png\n",
            kError + "cannot render \"blank.brep\": the renderer made no picture\n")
            .Absent({"blank.png"}),
        Row("WarningsOfTheFramework", {"warn.brep", "-W", "8", "-H", "8"}, 0,
            "[1/1] warn.brep -> warn.png\n",
            "velmor-render: warning: PMI not exported: two tables\n")
            .Pictures({{"warn.png", 8, 8, {0, 0, 0}}}),
        Row("CrashingModelCostsOnlyItself",
            {"a.step", "abort.brep", "b.step", "-W", "8", "-H", "8"}, 1,
            "[1/3] a.step -> a.png\n[3/3] b.step -> b.png\n",
            kError + "cannot render \"abort.brep\": the worker process crashed while rendering "
                     "it (Aborted)\n")
            .Pictures({{"a.png", 8, 8, {0, 0, 0}}, {"b.png", 8, 8, {0, 0, 0}}})
            .Absent({"abort.png"}),
        Row("StackOverflowCostsOnlyItself",
            {"a.step", "overflow.brep", "b.step", "-W", "8", "-H", "8"}, 1,
            "[1/3] a.step -> a.png\n[3/3] b.step -> b.png\n",
            kError + "cannot render \"overflow.brep\": the worker process crashed while "
                     "rendering it (Segmentation fault)\n")
            .Pictures({{"a.png", 8, 8, {0, 0, 0}}, {"b.png", 8, 8, {0, 0, 0}}}),
        // The others are small BREP files, read in milliseconds: the limit
        // ends the hanging model only, however busy the machine.
        Row("HangingModelIsGivenUp",
            {"one.brep", "hang.brep", "two.brep", "--timeout", "2", "-W", "8", "-H", "8"}, 1,
            "[1/3] one.brep -> one.png\n[3/3] two.brep -> two.png\n",
            kError + "cannot render \"hang.brep\": not done within the time limit of 2 s "
                     "(--timeout)\n")
            .Pictures({{"one.png", 8, 8, {0, 0, 0}}, {"two.png", 8, 8, {0, 0, 0}}})
            .Absent({"hang.png"}),
        Row("OneWorkerCarriesOnAfterACrash",
            {"abort.brep", "a.step", "overflow.brep", "b.step", "--jobs", "1", "-W", "8", "-H",
             "8"},
            1, "[2/4] a.step -> a.png\n[4/4] b.step -> b.png\n",
            kError +
                "cannot render \"abort.brep\": the worker process crashed while rendering it "
                "(Aborted)\n" +
                kError +
                "cannot render \"overflow.brep\": the worker process crashed while rendering it "
                "(Segmentation fault)\n")
            .Pictures({{"a.png", 8, 8, {0, 0, 0}}, {"b.png", 8, 8, {0, 0, 0}}}),
        Row("NameThatIsNotUtf8", {"caf\xe9.step", "-o", "caf\xe9.png", "-W", "8", "-H", "8"}, 0,
            "[1/1] caf\\xE9.step -> caf\\xE9.png\n", "")
            .Pictures({{"caf\xe9.png", 8, 8, {0, 0, 0}}})
            .Absent({"caf\xef\xbf\xbd.png"}),
        Row("NameThatIsNotUtf8IntoAFolder", {"caf\xe9.step", "-d", "out", "-W", "8", "-H", "8"}, 0,
            "[1/1] caf\\xE9.step -> out/caf\\xE9.png\n", "")
            .Pictures({{"out/caf\xe9.png", 8, 8, {0, 0, 0}}}),
        // The real plug-in, linked into the tool, says why it cannot save.
        Row("RealPluginOnAFolder", {"a.step", "-o", "folder.png", "-W", "32", "-H", "32"}, 1, "",
            kError + "cannot write \"folder.png\": it is a folder\n")
            .OwnPlugin(),
        Row("RealPluginNameTooLong",
            {"a.step", "-o", std::string(300, 'n') + ".png", "-W", "32", "-H", "32"}, 1, "",
            kError + "cannot write \"" + std::string(300, 'n') + ".png\": File name too long\n")
            .OwnPlugin(),
        Row("RealPluginLongestName",
            {"a.step", "-o", std::string(251, 'n') + ".png", "-W", "32", "-H", "32"}, 0,
            "[1/1] a.step -> " + std::string(251, 'n') + ".png\n", "")
            .OwnPlugin()
            .Pictures({{std::string(251, 'n') + ".png", 32, 32, {0, 0, 0}}}),
        Row("RealPluginNameThatIsNotUtf8",
            {"caf\xe9.step", "-o", "caf\xe9.png", "-W", "32", "-H", "32"}, 0,
            "[1/1] caf\\xE9.step -> caf\\xE9.png\n", "")
            .OwnPlugin()
            .Pictures({{"caf\xe9.png", 32, 32, {0, 0, 0}}})
            .Absent({"caf.png", "caf\xef\xbf\xbd.png"}),
        Row("OutputFolderThatIsAFile", {"a.step", "-d", "a.step"}, 1, "",
            kError + "cannot create the output folder \"a.step\": Not a directory\n"),
        Row("OutputIntoAMissingFolder", {"a.step", "-o", "nowhere/pic.png"}, 1, "",
            kError + "cannot write \"nowhere/pic.png\": the folder \"nowhere\" does not exist\n")
            .Absent({"nowhere"}),
        Row("OutputFileForSeveralInputs", {"a.step", "b.step", "-o", "pic.png"}, 2, "",
            kError + "--output names one file, but 2 inputs were given; use --output-dir and "
                     "--format for several\n")
            .Absent({"pic.png"}),
        Row("SameNameInTwoFolders", {"a.step", "sub/a.step", "-W", "8", "-H", "8"}, 0,
            "[1/2] a.step -> a.png\n[2/2] sub/a.step -> sub/a.png\n", "")
            .Pictures({{"a.png", 8, 8, {0, 0, 0}}, {"sub/a.png", 8, 8, {0, 0, 0}}}),
        Row("ShardPastTheLast", {"a.step", "--shard", "4/4"}, 2, "",
            kError + "--shard: expected K/N with whole numbers 0 <= K < N <= 1000000, not \"4/4\"" +
                seeHelp),
        Row("ShardThatIsNoFraction", {"a.step", "--shard", "half"}, 2, "",
            kError +
                "--shard: expected K/N with whole numbers 0 <= K < N <= 1000000, not \"half\"" +
                seeHelp),
        Row("ShardWithoutItsInputs", {"a.step", "b.step", "--shard", "2/3"}, 0, "", "")
            .Absent({"a.png", "b.png"}),
        Row("NulSeparatedWithoutAList", {"a.step", "-0"}, 2, "",
            kError + "--null requires --inputs-from" + seeHelp),
        Row("ListThatIsMissing", {"--inputs-from", "nolist.txt"}, 1, "",
            kError + "cannot read \"nolist.txt\": No such file or directory\n"),
        Row("ReportIntoAMissingFolder", {"a.step", "--report", "nowhere/report.json"}, 2, "",
            kError + "cannot write \"nowhere/report.json\": No such file or directory\n")
            .Absent({"a.png"}),
        Row("FolderWithoutModels", {"empty"}, 0, "", "").Absent({"empty.png"}),
        Row("BadColour", {"a.step", "-b", "#12345"}, 2, "",
            kError +
                "--background: not a colour: \"#12345\" (use #RRGGBB, #RRGGBBAA or "
                "r,g,b[,a] with numbers from 0 to 1)" +
                seeHelp),
        Row("ZeroWidth", {"a.step", "-W", "0"}, 2, "",
            kError + "--width: expected a whole number of pixels from 1 to 16384, not \"0\"" +
                seeHelp),
        Row("WidthThatIsNotANumber", {"a.step", "-W", "abc"}, 2, "",
            kError + "--width: expected a whole number of pixels from 1 to 16384, not \"abc\"" +
                seeHelp),
        Row("WidthInHexadecimal", {"a.step", "-W", "0x10"}, 2, "",
            kError + "--width: expected a whole number of pixels from 1 to 16384, not \"0x10\"" +
                seeHelp),
        Row("HeightTooLarge", {"a.step", "-H", "16385"}, 2, "",
            kError + "--height: expected a whole number of pixels from 1 to 16384, not \"16385\"" +
                seeHelp),
        Row("NoWorkers", {"a.step", "--jobs", "0"}, 2, "",
            kError +
                "--jobs: expected a whole number of worker processes from 1 to 1024, not \"0\"" +
                seeHelp),
        Row("TimeoutThatIsNotANumber", {"a.step", "--timeout", "soon"}, 2, "",
            kError +
                "--timeout: expected a number of seconds from 0 (no limit) to 2147483647, not "
                "\"soon\"" +
                seeHelp),
        Row("TimeoutAtTheMaximum", {"a.step", "--timeout", "2147483647", "-W", "8", "-H", "8"}, 0,
            "[1/1] a.step -> a.png\n", "")
            .Pictures({{"a.png", 8, 8, {0, 0, 0}}}),
        Row("TimeoutPastTheMaximum", {"a.step", "--timeout", "2147483647.5"}, 2, "",
            kError +
                "--timeout: expected a number of seconds from 0 (no limit) to 2147483647, not "
                "\"2147483647.5\"" +
                seeHelp),
        Row("ModelThatNeedsMoreMemory",
            {"one.brep", "greedy.brep", "two.brep", "--memory-limit", "512", "-W", "8", "-H", "8"},
            1, "[1/3] one.brep -> one.png\n[3/3] two.brep -> two.png\n",
            kError + "cannot render \"greedy.brep\": needs more than 512 MB (--memory-limit)\n")
            .Pictures({{"one.png", 8, 8, {0, 0, 0}}, {"two.png", 8, 8, {0, 0, 0}}})
            .Absent({"greedy.png"}),
        Row("GreedyModelWithoutALimit",
            {"greedy.brep", "--memory-limit", "0", "-W", "8", "-H", "8"}, 0,
            "[1/1] greedy.brep -> greedy.png\n", "")
            .Pictures({{"greedy.png", 8, 8, {0, 0, 0}}}),
        Row("MemoryLimitThatIsNotANumber", {"a.step", "--memory-limit", "lots"}, 2, "",
            kError +
                "--memory-limit: expected a number of megabytes from 0 (no limit) to 4294967295, "
                "not \"lots\"" +
                seeHelp),
        Row("EmptyOutputName", {"a.step", "-o", ""}, 2, "",
            kError + "--output: expected a file name, not \"\"" + seeHelp)
            .Absent({"a.png"}),
        Row("NameWithLineBreaks", {"forged\n[2/2] b.step -> b.png\n.step", "-W", "8", "-H", "8"}, 0,
            "[1/1] forged\\x0A[2/2] b.step -> b.png\\x0A.step -> 2] b.step -> b.png\\x0A.png\n", "")
            .Pictures({{"2] b.step -> b.png\n.png", 8, 8, {0, 0, 0}}}),
        Row("NameWithATerminalEscape", {"\x1b[2Jclear.step", "-W", "8", "-H", "8"}, 0,
            "[1/1] \\x1B[2Jclear.step -> \\x1B[2Jclear.png\n", "")
            .Pictures({{"\x1b[2Jclear.png", 8, 8, {0, 0, 0}}}),
        Row("ErrorAboutANameWithEscapes", {"bad\x1b]0;title\x07.step"}, 1, "",
            kError + "cannot read \"bad\\x1B]0;title\\x07.step\": malformed STEP file\n"),
        Row("UnknownOption", {"a.step", "--colour", "red"}, 2, "",
            kError + "The following argument was not expected: --colour" + seeHelp),
        Row("OutputAndFolderTogether", {"a.step", "-o", "x.png", "-d", "out"}, 2, "",
            kError + "--output excludes --output-dir" + seeHelp),
        Row("PluginThatIsMissing", {"a.step", "--plugin", "nowhere/libVelmorImage.so"}, 3, "",
            kError + "cannot load the image writer plug-in \"nowhere/libVelmorImage.so\": "
                     "nowhere/libVelmorImage.so: cannot open shared object file: No such file "
                     "or directory\n")
            .OwnPlugin(),
        Row("PluginOutOfMemory", {"a.step", "--plugin", fake}, 3, "",
            kError + "the image writer plug-in \"" + fake +
                "\" ran out of memory making its factory\n")
            .OwnPlugin({"FAKE_IMAGE_PLUGIN_FACTORY=out-of-memory"}),
        Row("PluginWithoutAFactory", {"a.step", "--plugin", fake}, 3, "",
            kError + "the image writer plug-in \"" + fake + "\" made no converter factory\n")
            .OwnPlugin({"FAKE_IMAGE_PLUGIN_FACTORY=none"}),
        Row("PluginOfAnotherWriter", {"a.step", "--plugin", fake}, 3, "",
            kError + "\"" + fake +
                "\" is not an image writer plug-in: it does not take image writer parameters\n")
            .OwnPlugin({"FAKE_IMAGE_PLUGIN_FACTORY=other-parameters"}),
        Row("VersionOfTheLinkedPlugin", {"--version"}, 0,
            "velmor-render " VELMOR_PROJECT_VERSION "\nimage writer plug-in " VELMOR_PROJECT_VERSION
            " (" +
                fs::canonical(VELMOR_IMAGE_LIBRARY).string() + ")\nOpen CASCADE " +
                OCC_VERSION_COMPLETE + "\n",
            "")
            .OwnPlugin(),
        Row("VersionOfAPluginWhoseFileHasNone", {"--version"}, 0,
            "velmor-render " VELMOR_PROJECT_VERSION "\nimage writer plug-in (version unknown) (" +
                fs::canonical(fake).string() + ")\nOpen CASCADE " + OCC_VERSION_COMPLETE + "\n",
            ""),
        Row("VersionWithAPluginThatIsMissing",
            {"--version", "--plugin", "nowhere/libVelmorImage.so"}, 3, "",
            kError + "cannot load the image writer plug-in \"nowhere/libVelmorImage.so\": "
                     "nowhere/libVelmorImage.so: cannot open shared object file: No such file "
                     "or directory\n")
            .OwnPlugin(),
        Row("LibraryThatIsNoPlugin", {"a.step", "--plugin", notAPlugin}, 3, "",
            kError + "\"" + notAPlugin +
                "\" is not an image writer plug-in: it does not export CreateConverterFactory\n")
            .OwnPlugin(),
    };
}

// Has no state of its own: each test runs one row from Rows().
class CommandLineTest : public testing::TestWithParam<CommandRow> {};

TEST_P(CommandLineTest, Behaves) {
    const CommandRow& row = GetParam();
    ScratchFolder folder;
    LayOutModels(folder);
    // The row's arguments are copied so the plug-in option can be appended without changing the
    // shared row.
    std::vector<std::string> args = row.args;
    if (row.passPlugin) {
        // The option goes at the end, after the row's own arguments.
        args.insert(args.end(), {"--plugin", FAKE_IMAGE_PLUGIN});
    }
    // Runs the tool as a separate process with the scratch folder as its working directory, so
    // relative paths in the rows resolve there.
    const ToolResult result = RunTool(folder.Path(), args, row.environment);

    EXPECT_EQ(result.exitStatus, row.exitStatus);
    // For rows whose output includes text the test cannot predict in full, such as help or the
    // sample's path, only containment is checked. Standard error is always compared exactly.
    if (row.outContains) {
        EXPECT_NE(result.out.find(*row.outContains), std::string::npos) << result.out;
    } else {
        EXPECT_EQ(result.out, row.out);
    }
    EXPECT_EQ(result.err, row.err);
    // Each picture is decoded from its file. Its size must match exactly, and its first and last
    // pixels must be within 1 of the expected colour in every channel.
    for (const ExpectedPicture& expected : row.pictures) {
        SCOPED_TRACE(expected.path);
        const Picture picture = LoadPicture((folder.Path() / expected.path).string());
        ASSERT_TRUE(picture.loaded);
        EXPECT_EQ(picture.width, expected.width);
        EXPECT_EQ(picture.height, expected.height);
        for (const auto& [x, y] :
             {std::pair<std::size_t, std::size_t>{0, 0}, {picture.width - 1, picture.height - 1}}) {
            const Picture::Rgb pixel = picture.At(x, y);
            EXPECT_NEAR(pixel.r, expected.colour.r, 1);
            EXPECT_NEAR(pixel.g, expected.colour.g, 1);
            EXPECT_NEAR(pixel.b, expected.colour.b, 1);
        }
    }
    // Checks both that failed inputs leave no file and that folders are not created needlessly.
    for (const std::string& absent : row.absentFiles) {
        EXPECT_FALSE(fs::exists(folder.Path() / absent)) << absent;
    }
}

// Rows() runs once when the suite is instantiated, and each row's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineTest, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<CommandRow>& info) {
                             return info.param.name;
                         });

// For each format the reader reports, help must print the format's name followed by " (", and each
// of its extensions. The list is not hard-coded here, so the test follows the reader as formats
// are added.
TEST(Help, ListsEveryFormatTheImporterReads) {
    ScratchFolder folder;
    const ToolResult result = RunTool(folder.Path(), {"--help"});
    ASSERT_EQ(result.exitStatus, 0);
    const std::vector<velmor::ModelData_ModelReader::SupportedFormat> formats =
        velmor::ModelData_ModelReader::SupportedFormats();
    ASSERT_FALSE(formats.empty());
    for (const velmor::ModelData_ModelReader::SupportedFormat& format : formats) {
        const std::string name = format.name.ToUTF8();
        EXPECT_NE(result.out.find(name + " ("), std::string::npos) << name;
        for (const velmor::Base_UTF16String& extension : format.extensions) {
            EXPECT_NE(result.out.find(extension.ToUTF8()), std::string::npos)
                << name << " " << extension.ToUTF8();
        }
    }
}

} // namespace

// A file a model refers to outside the model's folder is left out with a
// warning, unless --allow-outside-references lets the reader follow it.
TEST(OutsideReferences, AreFollowedOnlyWhenAllowed) {
    ScratchFolder folder;
    // The material library sits beside the model folder, not inside it.
    folder.Write("m.mtl", "newmtl red\nKd 1 0 0\n");
    // The OBJ file refers to the library through ../, which leads outside its own folder model.
    folder.Write("model/model.obj",
                 "mtllib ../m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n");
    const std::vector<std::string> args{
        "model/model.obj", "-o", "a.png", "-W", "8", "-H", "8", "--plugin", FAKE_IMAGE_PLUGIN};
    // Without the option, the run still succeeds (status 0). It warns on standard error that the
    // library was not read.
    const ToolResult refused = RunTool(folder.Path(), args);
    EXPECT_EQ(refused.exitStatus, 0) << refused.err;
    EXPECT_NE(refused.err.find("material library \"../m.mtl\" cannot be read (outside the "
                               "model's folder"),
              std::string::npos)
        << refused.err;

    std::vector<std::string> allowing = args;
    // With the option, the reader follows the reference, and no warning remains, so standard error
    // is empty.
    allowing.push_back("--allow-outside-references");
    const ToolResult allowed = RunTool(folder.Path(), allowing);
    EXPECT_EQ(allowed.exitStatus, 0) << allowed.err;
    EXPECT_EQ(allowed.err, "");
}
