#include "RenderCommand.hxx"

#include "BatchRunner.hxx"
#include "ExitStatus.hxx"
#include "FileNames.hxx"
#include "InputList.hxx"
#include "JsonReport.hxx"
#include "Messages.hxx"
#include "VersionText.hxx"
#include "WorkerMain.hxx"
#include "WorkerMemory.hxx"

#include <Image_PictureFormats.hxx>
#include <Image_PictureTarget.hxx>

#include <velmor/ModelData_ModelReader.hxx>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include <sched.h>
#include <unistd.h>

namespace velmor::render {

namespace fs = std::filesystem;

namespace {
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

/// Why output cannot name a picture of plugin's, or "". The plug-in's
/// recognizer decides which extensions it writes; the plug-in's rule for
/// picture names says what else makes a name unfit (a name that is only an
/// extension, say).
std::string OutputNameProblem(const std::string& output, const ImagePlugin& plugin) {
    const fs::path name(output);
    const bool writable = plugin.IsWritable(FrameworkName(output));
    // Ends in an extension the plug-in writes (a name that is only one,
    // such as ".png", included).
    bool writtenExtension = writable;
    const std::string lower = LowerAscii(output);
    for (const std::string& extension : plugin.WriteExtensions()) {
        const std::string ending = LowerAscii(extension);
        writtenExtension = writtenExtension || (lower.size() >= ending.size() &&
                                                lower.compare(lower.size() - ending.size(),
                                                              ending.size(), ending) == 0);
    }
    if (!writtenExtension) {
        return Sentence(Failure{Action::Write, ShownName(output),
                                UnsupportedFormatReason(plugin.WriteExtensionsText())});
    }
    // An extension this build does not know, which the plug-in loaded writes,
    // is that plug-in's to judge.
    const std::string extension = name.filename().extension().string();
    const bool unknownToThisBuild =
        !extension.empty() && Image_PictureFormatOf(extension) == nullptr;
    if (std::string problem = Image_PictureNameProblem(name);
        !problem.empty() && !unknownToThisBuild) {
        return Sentence(Failure{Action::Write, ShownName(output), std::move(problem)});
    }
    if (!writable) {
        return Sentence(Failure{Action::Write, ShownName(output),
                                UnsupportedFormatReason(plugin.WriteExtensionsText())});
    }
    return std::string();
}

/// The plug-in the options name (--plugin, the environment, else the
/// linked one); null and why on failure.
std::unique_ptr<ImagePlugin> LoadPlugin(const RenderOptions& options, std::string& error) {
    const std::string pluginPath =
        options.pluginPath.empty() ? PluginPathFromEnvironment() : options.pluginPath;
    return pluginPath.empty() ? ImagePlugin::Linked(error) : ImagePlugin::Load(pluginPath, error);
}

int PrintVersion(const RenderOptions& options, std::FILE* out, std::FILE* err) {
    std::string error;
    const std::unique_ptr<ImagePlugin> plugin = LoadPlugin(options, error);
    if (!plugin) {
        PrintError(err, error);
        return ExitPluginUnavailable;
    }
    std::fputs(VersionText(plugin->LibraryFile()).c_str(), out);
    return ExitSuccess;
}
/// Loads the readers of the plan's formats here, once: the workers share
/// them instead of each loading its own. One that cannot be loaded fails
/// its models in the workers, with the reason.
void PrepareReaders(const OutputPlan& plan) {
    std::unordered_set<std::string> extensions;
    for (std::size_t i = 0; i < plan.Size(); ++i) {
        const std::string& input = plan.Input(i);
        if (extensions.insert(LowerAscii(fs::path(input).extension().native())).second) {
            ModelData_ModelReader::PrepareReaderFor(FrameworkName(input));
        }
    }
}
} // namespace

std::string SampleModelPath() {
    return (fs::path(ProgramFolder()) / ".." / "share" / "velmor-render" / "sample.step")
        .lexically_normal()
        .string();
}

unsigned ProcessorCount() {
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return std::max(1, CPU_COUNT(&allowed));
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1u;
}

std::string OutputFolderProblem(const std::string& folder) {
    if (folder.empty()) {
        return std::string();
    }
    const auto problem = [&folder](int error) {
        return Sentence(Failure{Action::MakeFolder, ShownName(folder), std::strerror(error)});
    };
    // The nearest part of the path that exists decides.
    fs::path existing = fs::path(folder);
    std::error_code error;
    while (!existing.empty() &&
           fs::symlink_status(existing, error).type() == fs::file_type::not_found) {
        existing = existing.parent_path();
    }
    if (existing.empty()) {
        existing = ".";
    }
    if (!fs::is_directory(existing, error)) {
        return problem(ENOTDIR);
    }
    if (existing != fs::path(folder) && ::access(existing.c_str(), W_OK | X_OK) != 0) {
        return problem(errno);
    }
    return std::string();
}

int RunRender(RenderOptions options, StopSignals& signals, std::FILE* out, std::FILE* err,
              std::FILE* in) {
    if (options.printVersion) {
        return PrintVersion(options, out, err);
    }
    GatheredInputs gathered = GatherInputs(options.sources, in);
    if (!gathered.anyGiven) {
        gathered.inputs.push_back(SampleModelPath());
    }
    const std::string outputFolder = options.outputs.outputDirectory;
    options.outputs.inputs = std::move(gathered.inputs);
    options.outputs.folders = std::move(gathered.folders);
    OutputPlan plan = OutputPlan::Make(std::move(options.outputs));
    if (plan.Error()) {
        PrintError(err, *plan.Error());
        return ExitUsage;
    }

    std::string error;
    const std::unique_ptr<ImagePlugin> plugin = LoadPlugin(options, error);
    if (!plugin) {
        PrintError(err, error);
        return ExitPluginUnavailable;
    }
    // Every input gets the same formats: the first one's names tell.
    if (plan.Size() > 0) {
        for (const std::string& output : plan.Job(0).outputs) {
            if (const std::string problem = OutputNameProblem(output, *plugin); !problem.empty()) {
                PrintError(err, problem);
                return ExitUsage;
            }
        }
    }
    JsonReport report(options.reportPath);
    if (report.Problem()) {
        PrintError(err, Sentence(*report.Problem()));
        return ExitUsage;
    }
    // Names are worked out over every input first, so each shard names its
    // pictures as a run over all of them would.
    if (options.shard) {
        plan.KeepShard(options.shard->index, options.shard->count);
    }
    if (const std::string problem = OutputFolderProblem(outputFolder); !problem.empty()) {
        PrintError(err, problem);
        return ExitRenderFailed;
    }
    // What was given but could not be read at all fails the run, not the
    // others.
    for (const Failure& problem : gathered.problems) {
        PrintError(err, Sentence(problem));
        report.Write(problem);
    }
    const int gatherStatus = gathered.problems.empty() ? ExitSuccess : ExitRenderFailed;
    std::fflush(err);
    if (plan.Size() == 0) {
        return gatherStatus;
    }
    // Made once here and copied into each worker with the process; the
    // writer shares the parameters, which tell the size it renders.
    const Image_WriterParameters parameters = WriterParametersOf(options.writer);
    const std::shared_ptr<Base_Writer> writer = plugin->CreateWriter(parameters, error);
    if (!writer) {
        PrintError(err, error);
        return ExitPluginUnavailable;
    }
    PrepareReaders(plan);

    BatchOptions batch;
    const unsigned jobs = options.jobs > 0 ? options.jobs : ProcessorCount();
    batch.pool.workers = static_cast<unsigned>(std::min<std::size_t>(jobs, plan.Size()));
    batch.progress = options.quiet                  ? ProgressStyle::None
                     : ::isatty(::fileno(out)) == 1 ? ProgressStyle::StatusLine
                                                    : ProgressStyle::Lines;
    batch.skipUpToDate = options.skipUpToDate;
    batch.pool.memoryLimitBytes =
        options.memoryLimitMegabytes
            ? static_cast<std::uint64_t>(*options.memoryLimitMegabytes) * 1024 * 1024
            : DefaultWorkerMemoryLimit(batch.pool.workers);
    if (!options.timeoutSeconds) {
        if (plan.Size() > 1) {
            batch.pool.timeoutSeconds = DefaultBatchTimeoutSeconds;
        }
    } else if (*options.timeoutSeconds > 0) {
        batch.pool.timeoutSeconds = options.timeoutSeconds;
    }
    // The PMI is read only when the picture shows it.
    ModelData_ReadOptions readOptions;
    readOptions.pmi = parameters.ShowPMI();
    readOptions.allowReferencesOutsideFolder = options.allowOutsideReferences;
    const WorkerBody body = [&](int jobFd, int resultFd) {
        return ServeJobs(jobFd, resultFd, plan, *plugin, parameters, *writer, readOptions,
                         batch.pool.memoryLimitBytes);
    };
    const int status = RunBatch(plan, batch, body, report, signals, out, err);
    return status == ExitSuccess ? gatherStatus : status;
}

} // namespace velmor::render
