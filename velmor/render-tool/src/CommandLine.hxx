// velmor-render's command line: its options, help and usage errors.
#ifndef VELMOR_RENDER_COMMANDLINE_HXX
#define VELMOR_RENDER_COMMANDLINE_HXX

#include "RenderCommand.hxx"

#include <cstdio>
#include <optional>

namespace velmor::render {

/// The options of a run, or the exit status when the command line was
/// answered already (help printed, or an error).
struct ParsedCommandLine {
    RenderOptions options;
    std::optional<int> exitStatus;
};

/// Parses argv; help goes to out, usage errors (one line) to err.
ParsedCommandLine ParseCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err);

/// "STEP (.step, .stp), IGES (.iges, .igs), ...": what the importer reads.
std::string ReadableFormatsText();

} // namespace velmor::render

#endif
