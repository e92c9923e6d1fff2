#include "RenderCommand.hxx"

#include "BatchRunner.hxx"
#include "ExitStatus.hxx"
#include "FileNames.hxx"
#include "Messages.hxx"
#include "VersionText.hxx"
#include "WorkerMain.hxx"

#include <velmor/ModelData_ModelReader.hxx>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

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

/// Why output cannot name a picture of plugin's, or "".
std::string OutputNameProblem(const std::string& output, const ImagePlugin& plugin) {
    const std::string name = LowerAscii(fs::path(output).filename().string());
    for (const std::string& extension : plugin.WriteExtensions()) {
        if (name == LowerAscii(extension)) {
            return Sentence(Failure{Action::Write, ShownName(output), ExtensionOnlyReason()});
        }
    }
    if (!plugin.IsWritable(FrameworkName(output))) {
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

int RunRender(RenderOptions options, StopSignals& signals, std::FILE* out, std::FILE* err) {
    if (options.printVersion) {
        return PrintVersion(options, out, err);
    }
    if (options.outputs.inputs.empty()) {
        options.outputs.inputs.push_back(SampleModelPath());
    }
    const OutputPlan plan = PlanOutputs(options.outputs);
    if (plan.error) {
        PrintError(err, *plan.error);
        return ExitUsage;
    }

    std::string error;
    const std::unique_ptr<ImagePlugin> plugin = LoadPlugin(options, error);
    if (!plugin) {
        PrintError(err, error);
        return ExitPluginUnavailable;
    }
    for (const RenderJob& job : plan.jobs) {
        for (const std::string& output : job.outputs) {
            if (const std::string problem = OutputNameProblem(output, *plugin); !problem.empty()) {
                PrintError(err, problem);
                return ExitUsage;
            }
        }
    }
    if (const std::string problem = OutputFolderProblem(options.outputs.outputDirectory);
        !problem.empty()) {
        PrintError(err, problem);
        return ExitRenderFailed;
    }
    // Made once here and copied into each worker with the process.
    const std::shared_ptr<Base_Writer> writer = plugin->CreateWriter(options.writer, error);
    if (!writer) {
        PrintError(err, error);
        return ExitPluginUnavailable;
    }

    // The readers of the inputs' formats are loaded here, once: the workers
    // share them instead of each loading its own. One that cannot be loaded
    // fails its models in the workers, with the reason.
    for (const RenderJob& job : plan.jobs) {
        ModelData_ModelReader::PrepareReaderFor(FrameworkName(job.input));
    }

    BatchOptions batch;
    const unsigned jobs = options.jobs > 0 ? options.jobs : ProcessorCount();
    batch.pool.workers = static_cast<unsigned>(std::min<std::size_t>(jobs, plan.jobs.size()));
    batch.quiet = options.quiet;
    if (!options.timeoutSeconds) {
        if (plan.jobs.size() > 1) {
            batch.pool.timeoutSeconds = DefaultBatchTimeoutSeconds;
        }
    } else if (*options.timeoutSeconds > 0) {
        batch.pool.timeoutSeconds = options.timeoutSeconds;
    }
    const std::string& folder = options.outputs.outputDirectory;
    const WorkerBody body = [&](int jobFd, int resultFd) {
        return ServeJobs(jobFd, resultFd, plan.jobs, *plugin, options.writer, *writer, folder);
    };
    return RunBatch(plan.jobs, batch, body, signals, out, err);
}

} // namespace velmor::render
