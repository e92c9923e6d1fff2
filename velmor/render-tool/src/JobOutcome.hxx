// How one job went, as a worker tells the main process: the shape every
// failure takes, the pictures saved, and what the framework said meanwhile.
#ifndef VELMOR_RENDER_JOBOUTCOME_HXX
#define VELMOR_RENDER_JOBOUTCOME_HXX

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmor::render {

/// Where a job is; a worker reports each before it starts it.
enum class JobPhase : std::uint8_t { Reading = 1, Rendering = 2, Saving = 3 };

/// What could not be done.
enum class Action : std::uint8_t {
    Read = 1,
    Render = 2,
    Write = 3,
    MakeFolder = 4,
    LoadPlugin = 5,
    StartWorker = 6,
};

/// A failure: what could not be done to which file, and why. Its sentence
/// is built by Sentence() (Messages.hxx).
struct Failure {
    Action action = Action::Render;
    /// The file or folder as shown to the user (see ShownName); none for
    /// StartWorker.
    std::string subject;
    /// Why, in the words of the system, the framework or the tool
    /// ("file not found"); may be empty.
    std::string reason;
};

inline bool operator==(const Failure& a, const Failure& b) {
    return a.action == b.action && a.subject == b.subject && a.reason == b.reason;
}

/// How a job went.
struct JobOutcome {
    /// Why the model could not be read or rendered, or why a picture could
    /// not be saved; none when every picture was saved.
    std::vector<Failure> failures;
    /// Indices (among the job's outputs) of the pictures saved.
    std::vector<std::uint32_t> saved;
    /// What the framework logged meanwhile that is not a failure.
    std::vector<std::string> warnings;
    /// Every picture was there already, newer than the input: nothing was
    /// rendered (--skip-up-to-date).
    bool skipped = false;
    /// The most memory the worker held while it ran the job, in bytes
    /// (0: unknown).
    std::uint64_t peakMemoryBytes = 0;
    /// Triangles the rendering drew, when the plug-in tells.
    std::optional<std::uint64_t> triangles;
    /// Seconds from handing the job out to its outcome (the main process's
    /// clock).
    double seconds = 0;

    bool Ok() const { return failures.empty(); }
};

} // namespace velmor::render

#endif
