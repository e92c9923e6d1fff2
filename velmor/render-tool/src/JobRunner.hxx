// One job in a worker process: read the model, render it, save its pictures.
#ifndef VELMOR_RENDER_JOBRUNNER_HXX
#define VELMOR_RENDER_JOBRUNNER_HXX

#include "OutputPlan.hxx"
#include "WorkerProtocol.hxx"
#include "WorkerStop.hxx"

#include <velmor/Base_Writer.hxx>

#include <functional>
#include <string>
#include <vector>

namespace velmor::render {

/// How a job went.
struct JobOutcome {
    bool ok = false;
    /// One line for the user when not ok.
    std::string error;
    /// What the framework logged meanwhile that is not the error.
    std::vector<std::string> warnings;
};

/// Called before each phase of a job; the output index goes with Saving.
using PhaseListener = std::function<void(JobPhase phase, std::size_t output)>;

/// Runs jobs one after another with one writer.
class JobRunner {
public:
    /// outputFolder is made (with its parents) just before the first
    /// picture is saved, so a run whose inputs all fail leaves none; "" for
    /// pictures whose folder must exist already. Saves run in save sections
    /// of stop.
    JobRunner(Base_Writer& writer, std::string outputFolder, WorkerStopWatch& stop);

    /// Reads job.input, renders it once and saves every output. Never throws
    /// (but for allocation failures while reporting one): failures of the
    /// framework or OCCT become the outcome's error. A stop never cuts a save
    /// short, so it never leaves half a picture or a temporary file.
    JobOutcome Run(const RenderJob& job, const PhaseListener& onPhase);

private:
    Base_Writer& myWriter;
    std::string myOutputFolder;
    WorkerStopWatch& myStop;
};

/// The beginning of an error line about job failing in phase (with the
/// output index for JobPhase::Saving): "cannot read \"part.step\": ".
std::string FailurePrefix(const RenderJob& job, JobPhase phase, std::size_t output);

/// Why a picture could not be saved at output, as far as the file system
/// tells (": it is a folder", ": the folder ... does not exist"), or "": the
/// tool's own words when the plug-in logged none.
std::string SaveProblemOfOutput(const std::string& output);

} // namespace velmor::render

#endif
