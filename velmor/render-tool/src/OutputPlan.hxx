// Which picture file each input model is rendered to.
#ifndef VELMOR_RENDER_OUTPUTPLAN_HXX
#define VELMOR_RENDER_OUTPUTPLAN_HXX

#include <optional>
#include <string>
#include <vector>

namespace velmor::render {

/// One model and the pictures made of it (all from one rendering).
struct RenderJob {
    std::string input;
    std::vector<std::string> outputs;
};

/// What the command line says about outputs.
struct OutputRequest {
    std::vector<std::string> inputs;
    /// One output file, for a single input.
    std::string output;
    /// Folder of the outputs named after their inputs ("" = current folder).
    std::string outputDirectory;
    /// Extensions of the outputs named after their inputs (with or without
    /// the dot): one picture per format from the same rendering.
    std::vector<std::string> formats = {"png"};
};

/// The jobs, or why the request cannot be met.
struct OutputPlan {
    std::vector<RenderJob> jobs;
    std::optional<std::string> error;
};

/// With an output file there must be exactly one input; otherwise each input
/// "dir/name.ext" is rendered to "<outputDirectory>/name.<format>" for each
/// format. Two inputs that would be written to the same file are refused, so
/// nothing is overwritten by the same run; a format given twice counts once.
OutputPlan PlanOutputs(const OutputRequest& request);

} // namespace velmor::render

#endif
