// The models of a run, gathered from the command line: files as given,
// folders walked for every format the importer reads, and lists of paths
// read from a file or standard input (never the command line, so a list of
// a million models fits).
#ifndef VELMOR_RENDER_INPUTLIST_HXX
#define VELMOR_RENDER_INPUTLIST_HXX

#include "JobOutcome.hxx"

#include <cstdio>
#include <string>
#include <vector>

namespace velmor::render {

/// Where the inputs come from.
struct InputSources {
    /// Model files and folders as given on the command line.
    std::vector<std::string> arguments;
    /// A file that lists models and folders, "-" for standard input, "" for
    /// none.
    std::string listFile;
    /// The list's entries end in NUL bytes rather than line breaks.
    bool nulSeparated = false;
};

/// What was gathered.
struct GatheredInputs {
    /// Model files in the order found: arguments first, then the list's
    /// entries, each folder's models in place of the folder.
    std::vector<std::string> inputs;
    /// The folders given (walked): the pictures mirror their trees.
    std::vector<std::string> folders;
    /// What could not be read: the list, a folder of the walk.
    std::vector<Failure> problems;
    /// An input was given at all (arguments or a list), even if it held no
    /// model.
    bool anyGiven = false;
};

/// Gathers the inputs. A folder is walked recursively for the files the
/// importer reads (by extension, any case); hidden entries (names starting
/// with a dot) are passed over; symbolic links are followed, but not a link
/// to a folder that holds it (a loop), and a folder is entered once however
/// many links lead to it; each folder's entries are taken in byte order of
/// their names, so the order is the same on every run.
/// Anything else given (a file of another kind, a missing path) is an input
/// as it stands: its read says what is wrong with it.
GatheredInputs GatherInputs(const InputSources& sources, std::FILE* standardInput);

} // namespace velmor::render

#endif
