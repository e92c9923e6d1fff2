/*
 * Runs one render job in a worker: reads the model, renders it once through the writer, and saves
 * each requested picture, turning every problem into a Failure. One Base_LoggerCapture spans the
 * job; record counts taken before a step let LoggedError find only the error that step logged. The
 * texts that became failures are collected, so the final pass reports every other captured record
 * as a warning. The phase and output under way, set through enter, decide what a failure names:
 * the input while reading or rendering, the picture while saving. With a memory limit set,
 * BlameMemory replaces a reason with MemoryReason's sentence when AllocationRefused reports a
 * refused allocation.
 */
#include "JobRunner.hxx"

#include "FileNames.hxx"
#include "Messages.hxx"
#include "WorkerMemory.hxx"

#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>

#include <Image_PictureTarget.hxx>
#include <Image_Writer_Private.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>

#include <unistd.h>

namespace velmor::render {

namespace fs = std::filesystem;

namespace {
/// The last error the framework logged since record number from.
std::optional<std::string> LoggedError(const Base_LoggerCapture& capture, std::size_t from) {
    // Searches from the newest record down to index from: with 5 records and from 3, it checks
    // records 4 and 3 only.
    const std::vector<Base_LoggerRecord> records = capture.Records();
    for (std::size_t i = records.size(); i > from; --i) {
        if (records[i - 1].level == Base_Logger::Error) {
            return ShownText(records[i - 1].message);
        }
    }
    return std::nullopt;
}

/// Why the folder of picture could not be made, or nothing.
std::optional<Failure> MakeFolderOf(const std::string& picture) {
    const fs::path folder = fs::path(picture).parent_path();
    // A bare file name has no folder to make.
    if (folder.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    // A path that exists but is not a folder fails as well; in that case the reason may be empty.
    if (error || !fs::is_directory(folder)) {
        return Failure{Action::MakeFolder, ShownName(folder.native()),
                       error ? error.message() : std::string()};
    }
    return std::nullopt;
}

/// Why a picture could not be saved at output, as far as the plug-in's rule
/// and the file system tell, for a plug-in that logged nothing; "" when
/// they tell nothing.
std::string SaveProblemOfOutput(const std::string& output) {
    const fs::path target(output);
    // What the plug-in says of the file a save would replace (a folder, a
    // special file, a read-only file, a loop of links) ...
    if (std::string problem = Image_FindPictureTarget(target).problem; !problem.empty()) {
        return problem;
    }
    // ... and what it finds only when it creates the file.
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // pathconf gives -1 when there is no limit or it cannot tell, so only a positive limit is
    // checked: with 255, a 300-byte name gives the ENAMETOOLONG text.
    const long longestName = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longestName > 0 &&
        target.filename().native().size() > static_cast<std::size_t>(longestName)) {
        return std::strerror(ENAMETOOLONG);
    }
    std::error_code error;
    // The error_code overload keeps a failed check from throwing; it then counts as a missing
    // folder.
    if (!fs::is_directory(folder, error)) {
        return "the folder \"" + ShownName(folder.string()) + "\" does not exist";
    }
    // Creating the picture needs write permission on its folder.
    if (::access(folder.c_str(), W_OK) != 0) {
        return "the folder \"" + ShownName(folder.string()) + "\" is not writable";
    }
    return std::string();
}
} // namespace

Failure FailureOf(const RenderJob& job, JobPhase phase, std::size_t output) {
    // Any other phase, or an output index past the list, blames the input: Reading as a Read
    // failure, anything else as a Render failure.
    if (phase == JobPhase::Saving && output < job.outputs.size()) {
        return Failure{Action::Write, ShownName(job.outputs[output]), std::string()};
    }
    return Failure{phase == JobPhase::Reading ? Action::Read : Action::Render, ShownName(job.input),
                   std::string()};
}

JobRunner::JobRunner(Base_Writer& writer, const ModelData_ReadOptions& readOptions,
                     bool makeFolders, WorkerStopWatch& stop, std::uint64_t memoryLimitBytes)
    : myWriter(writer), myReadOptions(readOptions), myMakeFolders(makeFolders), myStop(stop),
      myMemoryLimit(memoryLimitBytes) {}

void JobRunner::BlameMemory(Failure& failure) const {
    // A limit of 0 means no limit, so the reason is left as it is.
    if (myMemoryLimit > 0 && AllocationRefused()) {
        failure.reason = MemoryReason(myMemoryLimit);
    }
}

std::optional<Failure> JobRunner::SavePicture(const std::string& output,
                                              const Base_LoggerCapture& capture,
                                              std::vector<std::string>& failuresLogged) {
    if (myMakeFolders) {
        if (std::optional<Failure> problem = MakeFolderOf(output)) {
            return problem;
        }
    }
    // Marked before the write so only errors logged by this save are looked at.
    const std::size_t mark = capture.Records().size();
    // Cleared so BlameMemory sees only an allocation refused during this save.
    ForgetRefusedAllocation();
    bool saved = false;
    {
        const WorkerStopWatch::SaveSection wholeSaveOrNone(myStop);
        saved = myWriter.WriteFile(FrameworkName(output));
    }
    if (saved) {
        return std::nullopt;
    }
    Failure failure{Action::Write, ShownName(output), std::string()};
    // A logged error becomes the failure and is kept out of the warnings; without one, the file
    // system is asked, and the reason may stay empty.
    if (std::optional<std::string> logged = LoggedError(capture, mark)) {
        failure = FailureFromSentence(*logged, failure);
        failuresLogged.push_back(std::move(*logged));
    } else {
        failure.reason = SaveProblemOfOutput(output);
    }
    BlameMemory(failure);
    return failure;
}

JobOutcome JobRunner::Run(const RenderJob& job, const PhaseListener& onPhase) {
    Base_LoggerCapture capture;
    JobPhase phase = JobPhase::Reading;
    std::size_t output = 0;
    // phase and output are set before onPhase runs, so any later failure or exception is charged
    // to the step just entered.
    const auto enter = [&](JobPhase next, std::size_t index) {
        phase = next;
        output = index;
        onPhase(next, index);
    };
    // The failure of the phase under way, with reason.
    const auto failed = [&](std::string reason) {
        // Captures by reference, so even in the catch handlers it uses the phase under way when
        // the failure happened.
        Failure failure = FailureOf(job, phase, output);
        failure.reason = std::move(reason);
        return failure;
    };
    JobOutcome outcome;
    // What the framework logged that became a failure: not a warning too.
    std::vector<std::string> failuresLogged;
    // Cleared before reading so BlameMemory judges only this job's allocations.
    ForgetRefusedAllocation();
    try {
        // The immediately called lambda lets every early return yield one failure, while
        // exceptions from any phase still reach the handlers below.
        const std::optional<Failure> failure = [&]() -> std::optional<Failure> {
            enter(JobPhase::Reading, 0);
            ModelData_Model model;
            ModelData_ModelReader reader;
            if (!reader.Read(FrameworkName(job.input), model, myReadOptions)) {
                // The reader's text is recorded as a logged failure, so a captured record with the
                // same text is not reported again as a warning.
                failuresLogged.push_back(ShownText(reader.ErrorText()));
                return FailureFromSentence(failuresLogged.back(), failed(std::string()));
            }
            // What the plug-in calls the model when it cannot render it.
            if (model.Name().IsEmpty()) {
                model.SetName(FrameworkName(job.input));
            }
            enter(JobPhase::Rendering, 0);
            const std::size_t mark = capture.Records().size();
            if (!myWriter.Transfer(model)) {
                const std::optional<std::string> logged = LoggedError(capture, mark);
                if (!logged) {
                    // The plug-in failed without logging an error, so NoPictureReason supplies the
                    // reason.
                    return failed(NoPictureReason());
                }
                failuresLogged.push_back(*logged);
                return FailureFromSentence(*logged, failed(std::string()));
            }
            // What the plug-in's picture shows, when the writer is the plug-in's.
            if (const auto* image =
                    dynamic_cast<const internal::Image_Writer_Private*>(myWriter.Private())) {
                // Only the plug-in's own writer reports triangles; any other writer leaves the
                // count unset.
                outcome.triangles = image->LastFrameStatistics().triangles;
                if (myReadOptions.pmi && !image->ShowsSavedView()) {
                    outcome.warnings.push_back(NoSavedViewWarning(ShownName(job.input)));
                }
            }
            // One rendering, as many pictures as asked for: each is tried,
            // and each that cannot be saved says why.
            for (std::size_t i = 0; i < job.outputs.size(); ++i) {
                enter(JobPhase::Saving, i);
                if (std::optional<Failure> problem =
                        SavePicture(job.outputs[i], capture, failuresLogged)) {
                    // Repeats of the last failure are collapsed: two pictures in the same folder
                    // that cannot be made give one MakeFolder failure.
                    if (outcome.failures.empty() || !(outcome.failures.back() == *problem)) {
                        outcome.failures.push_back(std::move(*problem));
                    }
                    // A picture that cannot be saved does not stop the later ones.
                    continue;
                }
                outcome.saved.push_back(static_cast<std::uint32_t>(i));
            }
            return std::nullopt;
        }();
        // Only reading and rendering failures arrive here; save failures are already in
        // outcome.failures with memory blamed.
        if (failure) {
            outcome.failures.push_back(*failure);
            BlameMemory(outcome.failures.back());
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory needs no AllocationRefused check: the limit's sentence is used
        // whenever a limit is set.
        outcome.failures.push_back(
            failed(myMemoryLimit > 0 ? MemoryReason(myMemoryLimit) : "out of memory"));
    } catch (const Standard_OutOfMemory&) {
        outcome.failures.push_back(
            failed(myMemoryLimit > 0 ? MemoryReason(myMemoryLimit) : "out of memory"));
    } catch (const Standard_Failure& failure) {
        const char* text = failure.GetMessageString();
        // A missing or empty message falls back to the exception's type name.
        outcome.failures.push_back(
            failed(text != nullptr && *text != '\0' ? text : failure.DynamicType()->Name()));
        BlameMemory(outcome.failures.back());
    } catch (const std::exception& failure) {
        outcome.failures.push_back(failed(failure.what()));
        BlameMemory(outcome.failures.back());
    }
    // Everything else the framework logged is a warning.
    for (const Base_LoggerRecord& record : capture.Records()) {
        std::string text = ShownText(record.message);
        // Matching is on the exact shown text, so every record equal to a failure's text is left
        // out.
        if (std::find(failuresLogged.begin(), failuresLogged.end(), text) == failuresLogged.end()) {
            outcome.warnings.push_back(std::move(text));
        }
    }
    return outcome;
}

} // namespace velmor::render
