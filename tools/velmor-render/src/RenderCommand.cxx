/*
 * Runs one render command. It plans the outputs, loads the image plug-in on a second thread while
 * ModelPrefetcher reads the first model, then checks every output's format and the output folder
 * before anything is rendered. Each job's model is taken in order, transferred once into one
 * writer and written to each of its outputs; a failed job is reported and the remaining jobs still
 * run. The exit status separates a usage error, a missing plug-in and failed jobs from success.
 */
#include "RenderCommand.hxx"

#include "ExitStatus.hxx"
#include "ModelPrefetcher.hxx"

#include <Standard_Failure.hxx>

#include <exception>
#include <filesystem>
#include <future>

#include <unistd.h>

namespace velmor::render {

namespace fs = std::filesystem;

namespace {
void PrintError(std::FILE* err, const std::string& text) {
    std::fprintf(err, "velmor-render: error: %s\n", text.c_str());
}

/// Why a picture could not be saved at output, as far as the folder tells.
std::string WriteProblem(const std::string& output) {
    // u8path reads the output as UTF-8; a bare file name has no parent, so the current folder is
    // checked.
    fs::path folder = fs::u8path(output).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code error;
    // A folder that is missing, or that cannot be inspected, gives this message. The text starts
    // with ": " so it can follow "cannot write ...": "pics/a.png" with no pics folder gives ": the
    // folder \"pics\" does not exist".
    if (!fs::is_directory(folder, error)) {
        return ": the folder \"" + folder.u8string() + "\" does not exist";
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return ": the folder \"" + folder.u8string() + "\" is not writable";
    }
    // Empty when the folder looks fine, so the message ends at the file name.
    return std::string();
}

/// Why job cannot be rendered and written, or "" when it was.
std::string RenderOne(const RenderJob& job, const LoadedModel& loaded, Base_Writer& writer) {
    // A read failure is returned as its own message.
    if (!loaded.error.empty()) {
        return loaded.error;
    }
    try {
        if (!writer.Transfer(loaded.model)) {
            return "cannot render \"" + job.input + "\": no picture was produced";
        }
        // One rendering, as many pictures as asked for.
        for (const std::string& output : job.outputs) {
            // The first output that cannot be written ends the job; its later outputs are not
            // tried.
            if (!writer.WriteFile(Base_UTF16String(output))) {
                return "cannot write \"" + output + "\"" + WriteProblem(output);
            }
        }
    } catch (const Standard_Failure& failure) {
        return "rendering \"" + job.input + "\" failed: " + failure.GetMessageString();
    } catch (const std::exception& failure) {
        return "rendering \"" + job.input + "\" failed: " + failure.what();
    }
    return std::string();
}

/// Makes the output folder; false after printing why it could not be.
bool MakeOutputFolder(const std::string& folder, std::FILE* err) {
    // Empty means the current folder, which needs no creating.
    if (folder.empty()) {
        return true;
    }
    std::error_code error;
    fs::create_directories(fs::u8path(folder), error);
    // is_directory also catches the case where no error was reported but no folder exists at the
    // path.
    if (error || !fs::is_directory(fs::u8path(folder))) {
        PrintError(err, "cannot create the output folder \"" + folder + "\"" +
                            (error ? ": " + error.message() : std::string()));
        return false;
    }
    return true;
}
} // namespace

std::string SampleModelPath() {
    return (fs::path(ProgramFolder()) / ".." / "share" / "velmor-render" / "sample.step")
        .lexically_normal()
        .string();
}

int RunRender(RenderOptions options, std::FILE* out, std::FILE* err) {
    if (options.outputs.inputs.empty()) {
        // With no inputs, the bundled sample model is rendered.
        options.outputs.inputs.push_back(SampleModelPath());
    }
    const OutputPlan plan = PlanOutputs(options.outputs);
    if (plan.error) {
        PrintError(err, *plan.error);
        return ExitUsage;
    }

    // A plug-in loaded from a path (its libraries are large) loads while the
    // first model is read.
    std::string loadError;
    const std::string pluginPath =
        options.pluginPath.empty() ? PluginPathFromEnvironment() : options.pluginPath;
    std::future<std::unique_ptr<ImagePlugin>> pluginLoad =
        std::async(std::launch::async, [&pluginPath, &loadError] {
            return pluginPath.empty() ? ImagePlugin::Linked(loadError)
                                      : ImagePlugin::Load(pluginPath, loadError);
        });
    // Made after the load has started, so reading the first model overlaps loading.
    ModelPrefetcher models(plan.jobs);
    // Waits for the load. rendererWarmUp is declared after plugin, so it is destroyed first, and
    // its std::async destructor waits for the warm-up to end.
    const std::unique_ptr<ImagePlugin> plugin = pluginLoad.get();
    if (!plugin) {
        PrintError(err, loadError);
        // Returning here destroys models, and a read still running is left to finish on its own.
        return ExitPluginUnavailable;
    }
    // The renderer's GL context compiles its drawing code on its first frame:
    // have that done now, while the model is still being read. Joined before
    // the plug-in is unloaded.
    const std::future<void> rendererWarmUp =
        std::async(std::launch::async, [&plugin] { plugin->WarmUpRenderer(); });
    // Every output is checked before anything is rendered, so an unsupported extension fails the
    // run without writing any file.
    for (const RenderJob& job : plan.jobs) {
        for (const std::string& output : job.outputs) {
            if (!plugin->IsWritable(Base_UTF16String(output))) {
                PrintError(err, "cannot write \"" + output +
                                    "\": unsupported picture format (supported: " +
                                    plugin->WriteExtensionsText() + ")");
                return ExitUsage;
            }
        }
    }
    // Made only after the format checks, so a rejected run creates no folder.
    if (!MakeOutputFolder(options.outputs.outputDirectory, err)) {
        return ExitRenderFailed;
    }

    // loadError is reused to carry the writer's failure message.
    const std::shared_ptr<Base_Writer> writer = plugin->CreateWriter(options.writer, loadError);
    if (!writer) {
        PrintError(err, loadError);
        return ExitPluginUnavailable;
    }

    int failures = 0;
    const std::size_t count = plan.jobs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RenderJob& job = plan.jobs[i];
        // Take blocks until this model's read is done, then starts reading the next one.
        const std::string problem = RenderOne(job, models.Take(i), *writer);
        if (!problem.empty()) {
            PrintError(err, problem);
            ++failures;
        } else if (!options.quiet) {
            std::string outputs;
            for (const std::string& output : job.outputs) {
                outputs += (outputs.empty() ? "" : ", ") + output;
            }
            std::fprintf(out, "[%zu/%zu] %s -> %s\n", i + 1, count, job.input.c_str(),
                         outputs.c_str());
            // Flushed after each job, so progress shows at once when out is a pipe or a file.
            std::fflush(out);
        }
    }
    // A single failed job makes the whole run fail, even though every job was tried.
    return failures == 0 ? ExitSuccess : ExitRenderFailed;
}

} // namespace velmor::render
