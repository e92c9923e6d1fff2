// Reads the models of a run one ahead of the renderer.
#ifndef VELMOR_RENDER_MODELPREFETCHER_HXX
#define VELMOR_RENDER_MODELPREFETCHER_HXX

#include "OutputPlan.hxx"

#include <velmor/ModelData_Model.hxx>

#include <memory>
#include <string>
#include <vector>

namespace velmor::render {

/// A model read from a file, or why it could not be.
struct LoadedModel {
    ModelData_Model model;
    /// Empty on success.
    std::string error;
};

/// Reads the inputs on a helper thread, in order, one at a time: the first
/// as soon as the object is made (while the plug-in loads), each next one
/// as soon as the previous is taken (while that one renders). Rendering and
/// reading so overlap; at most two models are held at once.
class ModelPrefetcher {
public:
    explicit ModelPrefetcher(const std::vector<RenderJob>& jobs);
    /// A read still running is left to finish on its own (a run that stops
    /// early does not wait for a large file); see UnfinishedReads().
    ~ModelPrefetcher();
    ModelPrefetcher(const ModelPrefetcher&) = delete;
    ModelPrefetcher& operator=(const ModelPrefetcher&) = delete;

    /// The model of job index, waiting for its read; indices must be taken
    /// in order, each once.
    LoadedModel Take(std::size_t index);

    /// Reads left running by destroyed prefetchers. While there are any,
    /// the process must end without running static destructors (std::_Exit).
    static int UnfinishedReads();

private:
    struct Read;
    void StartRead(std::size_t index);

    std::vector<std::string> myInputs;
    std::shared_ptr<Read> myNext;
    std::size_t myNextIndex = 0;
};

/// Reads one model on the calling thread.
LoadedModel ReadModel(const std::string& path);

} // namespace velmor::render

#endif
