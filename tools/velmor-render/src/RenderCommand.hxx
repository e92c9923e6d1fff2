// One run of velmor-render once the command line is parsed.
#ifndef VELMOR_RENDER_RENDERCOMMAND_HXX
#define VELMOR_RENDER_RENDERCOMMAND_HXX

#include "ImagePlugin.hxx"
#include "OutputPlan.hxx"

#include <cstdio>
#include <string>

namespace velmor::render {

struct RenderOptions {
    /// Inputs and where their pictures go; no input renders the sample model.
    OutputRequest outputs;
    WriterSettings writer;
    /// Library to load; empty means DefaultPluginPath().
    std::string pluginPath;
    /// No progress lines.
    bool quiet = false;
};

/// The bundled sample model: share/velmor-render/sample.step beside the
/// program's folder.
std::string SampleModelPath();

/// Renders every input; progress lines go to out, one-line errors to err.
/// Returns an ExitStatus. An input that fails does not stop the others.
int RunRender(RenderOptions options, std::FILE* out, std::FILE* err);

} // namespace velmor::render

#endif
