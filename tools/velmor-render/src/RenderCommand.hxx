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
    /// Plug-in library to load; empty means PluginPathFromEnvironment(), and
    /// when that is empty too, the plug-in linked into the program.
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
