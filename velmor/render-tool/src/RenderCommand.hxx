// One run of velmor-render once the command line is parsed.
#ifndef VELMOR_RENDER_RENDERCOMMAND_HXX
#define VELMOR_RENDER_RENDERCOMMAND_HXX

#include "ImagePlugin.hxx"
#include "InputList.hxx"
#include "NumberText.hxx"
#include "OutputPlan.hxx"
#include "ProcessSignals.hxx"

#include <cstdio>
#include <optional>
#include <string>

namespace velmor::render {

/// The time limit per model of a run of several models when none is given.
constexpr double DefaultBatchTimeoutSeconds = 300;

struct RenderOptions {
    /// Models, folders and lists of them; none renders the sample model.
    InputSources sources;
    /// Where the pictures go (the inputs are filled in from sources).
    OutputRequest outputs;
    WriterSettings writer;
    /// Plug-in library to load; empty means PluginPathFromEnvironment(), and
    /// when that is empty too, the plug-in linked into the program.
    std::string pluginPath;
    /// No progress lines.
    bool quiet = false;
    /// Print the versions of the tool, the plug-in and Open CASCADE instead
    /// of rendering.
    bool printVersion = false;
    /// Worker processes at most; 0 for the number of processors.
    unsigned jobs = 0;
    /// Seconds a model may take (0: no limit); unset: no limit for one
    /// model, DefaultBatchTimeoutSeconds for several.
    std::optional<double> timeoutSeconds;
    /// Inputs whose every picture is newer than they are are not rendered.
    bool skipUpToDate = false;
    /// The JSON Lines report's file, "" for none.
    std::string reportPath;
    /// The part of the inputs this run renders; none for all.
    std::optional<Shard> shard;
    /// Megabytes a worker may hold (0: no limit); unset: the machine's
    /// memory shared by the workers.
    std::optional<std::uint32_t> memoryLimitMegabytes;
    /// Models may refer to files outside their own folder tree (glTF
    /// buffers and images, OBJ material libraries and textures).
    bool allowOutsideReferences = false;
};

/// The bundled sample model: share/velmor-render/sample.step beside the
/// program's folder.
std::string SampleModelPath();

/// The processors this process may run on (at least 1).
unsigned ProcessorCount();

/// Why the output folder cannot be made, found without making it (a file in
/// its place, a parent folder that is not writable), or "".
std::string OutputFolderProblem(const std::string& folder);

/// Renders every input in worker processes; progress goes to out, one-line
/// errors to err; a list of inputs may come from in. Returns an ExitStatus,
/// or 128 + the signal when a stop signal ended the run. An input that fails
/// does not stop the others.
int RunRender(RenderOptions options, StopSignals& signals, std::FILE* out, std::FILE* err,
              std::FILE* in);

} // namespace velmor::render

#endif
