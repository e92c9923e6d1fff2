#include "WorkerMain.hxx"

#include "JobRunner.hxx"
#include "ProcessMemory.hxx"
#include "WorkerMemory.hxx"
#include "WorkerProtocol.hxx"
#include "WorkerStop.hxx"

#include <optional>
#include <system_error>
#include <thread>

namespace velmor::render {

namespace {
/// Makes the plug-in's renderer ready on a thread of its own, joined when
/// the object goes. Viewports wait for a warm-up in progress themselves.
class RendererWarmUp {
public:
    RendererWarmUp(const ImagePlugin& plugin, Image_PictureSize size) {
        try {
            myThread = std::thread([&plugin, size] { plugin.WarmUpRenderer(size); });
        } catch (const std::system_error&) {
            // No thread to spare: the first picture makes the renderer.
        }
    }
    ~RendererWarmUp() {
        if (myThread.joinable()) {
            myThread.join();
        }
    }
    RendererWarmUp(const RendererWarmUp&) = delete;
    RendererWarmUp& operator=(const RendererWarmUp&) = delete;

private:
    std::thread myThread;
};
} // namespace

int ServeJobs(int jobFd, int resultFd, const OutputPlan& plan, const ImagePlugin& plugin,
              const Image_WriterParameters& parameters, Base_Writer& writer,
              const ModelData_ReadOptions& readOptions, std::uint64_t memoryLimitBytes) {
    // Before any other thread: see WorkerStopWatch.
    WorkerStopWatch stop;
    if (memoryLimitBytes > 0) {
        LimitWorkerMemory(memoryLimitBytes);
    }
    // The size the plug-in renders with these parameters: it owns the rule.
    const RendererWarmUp warmUp(plugin, Image_RenderedPictureSize(parameters));
    JobRunner runner(writer, readOptions, plan.NamedAfterInputs(), stop, memoryLimitBytes);
    while (const std::optional<std::uint32_t> job = ReceiveJob(jobFd)) {
        if (*job >= plan.Size()) {
            return 1;
        }
        // Each job's peak is its own, not the largest of the worker's life.
        ResetPeakMemory();
        WorkerMessage phase;
        phase.kind = WorkerMessage::Kind::Phase;
        phase.job = *job;
        JobOutcome outcome = runner.Run(plan.Job(*job), [&](JobPhase next, std::size_t output) {
            phase.phase = next;
            phase.output = static_cast<std::uint32_t>(output);
            SendMessage(resultFd, phase);
        });
        outcome.peakMemoryBytes = PeakMemoryBytes();
        WorkerMessage result;
        result.kind = WorkerMessage::Kind::Result;
        result.job = *job;
        result.outcome = std::move(outcome);
        if (!SendMessage(resultFd, result)) {
            return 1;
        }
    }
    return 0;
}

} // namespace velmor::render
