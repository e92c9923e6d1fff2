#include "OutputPlan.hxx"

#include "Messages.hxx"

#include <algorithm>
#include <filesystem>
#include <map>

namespace velmor::render {

namespace fs = std::filesystem;

OutputPlan PlanOutputs(const OutputRequest& request) {
    OutputPlan plan;
    if (!request.output.empty()) {
        if (request.inputs.size() != 1) {
            plan.error = OutputForSeveralInputsSentence(request.inputs.size());
            return plan;
        }
        plan.jobs.push_back({request.inputs.front(), {request.output}});
        return plan;
    }
    std::vector<std::string> formats;
    for (std::string format : request.formats) {
        if (!format.empty() && format.front() == '.') {
            format.erase(0, 1);
        }
        if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
            formats.push_back(format);
        }
    }
    const fs::path folder =
        request.outputDirectory.empty() ? fs::path() : fs::u8path(request.outputDirectory);
    std::map<std::string, std::string> inputOfOutput;
    for (const std::string& input : request.inputs) {
        RenderJob job{input, {}};
        for (const std::string& format : formats) {
            const fs::path output = folder / (fs::u8path(input).stem().u8string() + "." + format);
            const auto [known, inserted] =
                inputOfOutput.emplace(output.lexically_normal().u8string(), input);
            if (!inserted) {
                plan.jobs.clear();
                plan.error = "inputs \"" + known->second + "\" and \"" + input +
                             "\" would both be written to \"" + output.u8string() +
                             "\"; render them in separate runs";
                return plan;
            }
            job.outputs.push_back(output.u8string());
        }
        plan.jobs.push_back(std::move(job));
    }
    return plan;
}

} // namespace velmor::render
