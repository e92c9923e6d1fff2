// Exit statuses of velmor-render.
#ifndef VELMOR_RENDER_EXITSTATUS_HXX
#define VELMOR_RENDER_EXITSTATUS_HXX

namespace velmor::render {

enum ExitStatus {
    ExitSuccess = 0,
    /// A model could not be read, rendered or written (the others were).
    ExitRenderFailed = 1,
    /// The command line cannot be carried out (bad value, unsupported output).
    ExitUsage = 2,
    /// The image writer plug-in cannot be loaded.
    ExitPluginUnavailable = 3,
};

} // namespace velmor::render

#endif
