// Which picture file each input model is rendered to.
#ifndef VELMOR_RENDER_OUTPUTPLAN_HXX
#define VELMOR_RENDER_OUTPUTPLAN_HXX

#include <optional>
#include <string>
#include <vector>

namespace velmor::render {

struct RenderJob {
    std::string input;
    std::string output;
};

/// What the command line says about outputs.
struct OutputRequest {
    std::vector<std::string> inputs;
    /// One output file, for a single input.
    std::string output;
    /// Folder of the outputs named after their inputs ("" = current folder).
    std::string outputDirectory;
    /// Extension of the outputs named after their inputs, without the dot.
    std::string format = "png";
};

/// The jobs, or why the request cannot be met.
struct OutputPlan {
    std::vector<RenderJob> jobs;
    std::optional<std::string> error;
};

/// With an output file there must be exactly one input; otherwise each input
/// "dir/name.ext" is rendered to "<outputDirectory>/name.<format>". Two
/// inputs that would be written to the same file are refused, so nothing is
/// overwritten by the same run.
OutputPlan PlanOutputs(const OutputRequest& request);

} // namespace velmor::render

#endif
