// One job in a worker process: read the model, render it, save its pictures.
#ifndef VELMOR_RENDER_JOBRUNNER_HXX
#define VELMOR_RENDER_JOBRUNNER_HXX

#include "JobOutcome.hxx"
#include "OutputPlan.hxx"
#include "WorkerStop.hxx"

#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/Base_Writer.hxx>
#include <velmor/ModelData_ReadOptions.hxx>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmor::render {

/// Called before each phase of a job; the output index goes with Saving.
using PhaseListener = std::function<void(JobPhase phase, std::size_t output)>;

/// Runs jobs one after another with one writer.
class JobRunner {
public:
    /// With makeFolders, a picture's folder is made (with its parents) just
    /// before it is saved, so a run whose inputs all fail leaves none;
    /// otherwise it must exist. Saves run in save sections of stop. Under a
    /// memory limit (bytes, 0 for none; see LimitWorkerMemory), a step that
    /// fails for want of memory says that the model needs more.
    /// Models are read with readOptions (what the picture will not show is
    /// not read).
    JobRunner(Base_Writer& writer, const ModelData_ReadOptions& readOptions, bool makeFolders,
              WorkerStopWatch& stop, std::uint64_t memoryLimitBytes = 0);

    /// Reads job.input, renders it once and saves every output. Never throws
    /// (but for allocation failures while reporting one): failures of the
    /// framework or OCCT become the outcome's failures. A stop never cuts a
    /// save short, so it never leaves half a picture or a temporary file.
    JobOutcome Run(const RenderJob& job, const PhaseListener& onPhase);

private:
    /// Saves the picture at output (making its folder when asked to); why
    /// not, if it could not be saved. A sentence the framework logged for
    /// it is added to failuresLogged.
    std::optional<Failure> SavePicture(const std::string& output, const Base_LoggerCapture& capture,
                                       std::vector<std::string>& failuresLogged);

    /// The reason of a step that failed: the memory limit's when an
    /// allocation was refused meanwhile.
    void BlameMemory(Failure& failure) const;

    Base_Writer& myWriter;
    ModelData_ReadOptions myReadOptions;
    bool myMakeFolders;
    WorkerStopWatch& myStop;
    std::uint64_t myMemoryLimit;
};

/// What job failing in phase (with the output index for JobPhase::Saving)
/// could not do to which file, yet without a reason.
Failure FailureOf(const RenderJob& job, JobPhase phase, std::size_t output);

} // namespace velmor::render

#endif
