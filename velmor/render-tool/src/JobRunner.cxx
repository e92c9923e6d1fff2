#include "JobRunner.hxx"

#include "FileNames.hxx"

#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>

#include <Standard_Failure.hxx>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>

#include <unistd.h>

namespace velmor::render {

namespace fs = std::filesystem;

namespace {
/// The last error the framework logged since record number from, or "".
std::string LoggedError(const Base_LoggerCapture& capture, std::size_t from) {
    const std::vector<Base_LoggerRecord> records = capture.Records();
    for (std::size_t i = records.size(); i > from; --i) {
        if (records[i - 1].level == Base_Logger::Error) {
            return ShownText(records[i - 1].message);
        }
    }
    return std::string();
}

std::string MakeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(fs::path(folder), error);
    if (error || !fs::is_directory(fs::path(folder))) {
        return "cannot create the output folder \"" + ShownName(folder) + "\"" +
               (error ? ": " + error.message() : std::string());
    }
    return std::string();
}
} // namespace

std::string FailurePrefix(const RenderJob& job, JobPhase phase, std::size_t output) {
    switch (phase) {
    case JobPhase::Reading:
        return "cannot read \"" + ShownName(job.input) + "\": ";
    case JobPhase::Rendering:
        break;
    case JobPhase::Saving:
        if (output < job.outputs.size()) {
            return "cannot write \"" + ShownName(job.outputs[output]) + "\": ";
        }
        break;
    }
    return "cannot render \"" + ShownName(job.input) + "\": ";
}

std::string SaveProblemOfOutput(const std::string& output) {
    const fs::path target(output);
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code error;
    if (fs::is_directory(target, error)) {
        return ": it is a folder";
    }
    const long longestName = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longestName > 0 &&
        target.filename().native().size() > static_cast<std::size_t>(longestName)) {
        return std::string(": ") + std::strerror(ENAMETOOLONG);
    }
    if (!fs::is_directory(folder, error)) {
        return ": the folder \"" + ShownName(folder.string()) + "\" does not exist";
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return ": the folder \"" + ShownName(folder.string()) + "\" is not writable";
    }
    return std::string();
}

JobRunner::JobRunner(Base_Writer& writer, std::string outputFolder, WorkerStopWatch& stop)
    : myWriter(writer), myOutputFolder(std::move(outputFolder)), myStop(stop) {}

JobOutcome JobRunner::Run(const RenderJob& job, const PhaseListener& onPhase) {
    Base_LoggerCapture capture;
    JobPhase phase = JobPhase::Reading;
    std::size_t output = 0;
    const auto enter = [&](JobPhase next, std::size_t index) {
        phase = next;
        output = index;
        onPhase(next, index);
    };
    JobOutcome outcome;
    try {
        outcome.error = [&]() -> std::string {
            enter(JobPhase::Reading, 0);
            ModelData_Model model;
            ModelData_ModelReader reader;
            if (!reader.Read(FrameworkName(job.input), model)) {
                return ShownText(reader.ErrorText());
            }
            // What the plug-in calls the model when it cannot render it.
            if (model.Name().IsEmpty()) {
                model.SetName(FrameworkName(job.input));
            }
            enter(JobPhase::Rendering, 0);
            std::size_t mark = capture.Records().size();
            if (!myWriter.Transfer(model)) {
                const std::string logged = LoggedError(capture, mark);
                return logged.empty() ? FailurePrefix(job, phase, 0) + "no picture was produced"
                                      : logged;
            }
            // One rendering, as many pictures as asked for.
            for (std::size_t i = 0; i < job.outputs.size(); ++i) {
                enter(JobPhase::Saving, i);
                if (!myOutputFolder.empty()) {
                    if (std::string problem = MakeFolder(myOutputFolder); !problem.empty()) {
                        return problem;
                    }
                }
                mark = capture.Records().size();
                bool saved = false;
                {
                    const WorkerStopWatch::SaveSection wholeSaveOrNone(myStop);
                    saved = myWriter.WriteFile(FrameworkName(job.outputs[i]));
                }
                if (!saved) {
                    const std::string logged = LoggedError(capture, mark);
                    return logged.empty() ? "cannot write \"" + ShownName(job.outputs[i]) + "\"" +
                                                SaveProblemOfOutput(job.outputs[i])
                                          : logged;
                }
            }
            return std::string();
        }();
    } catch (const std::bad_alloc&) {
        outcome.error = FailurePrefix(job, phase, output) + "out of memory";
    } catch (const Standard_Failure& failure) {
        const char* text = failure.GetMessageString();
        outcome.error = FailurePrefix(job, phase, output) +
                        (text != nullptr && *text != '\0' ? text : failure.DynamicType()->Name());
    } catch (const std::exception& failure) {
        outcome.error = FailurePrefix(job, phase, output) + failure.what();
    }
    outcome.ok = outcome.error.empty();
    for (const Base_LoggerRecord& record : capture.Records()) {
        std::string text = ShownText(record.message);
        if (text != outcome.error) {
            outcome.warnings.push_back(std::move(text));
        }
    }
    return outcome;
}

} // namespace velmor::render
