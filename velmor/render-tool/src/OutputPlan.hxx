// Which picture files each input model is rendered to.
#ifndef VELMOR_RENDER_OUTPUTPLAN_HXX
#define VELMOR_RENDER_OUTPUTPLAN_HXX

#include <cstddef>
#include <filesystem>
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
    /// The folders given, whose trees the pictures mirror.
    std::vector<std::string> folders;
    /// One output file, for a single input.
    std::string output;
    /// Folder of the outputs named after their inputs ("" = current folder).
    std::string outputDirectory;
    /// Extensions of the outputs named after their inputs (with or without
    /// the dot): one picture per format from the same rendering.
    std::vector<std::string> formats = {"png"};
};

/// The inputs of a run and the names of their pictures. It holds a path and
/// a flag per input; the pictures' names are worked out when asked for. A
/// file named twice the same way (after "." and ".." are resolved) is one
/// input.
///
/// With an output file there must be exactly one input. Otherwise the
/// pictures mirror the inputs' folders below the output folder: an input
/// <root>/<folders>/<stem>.<ext> gives <output folder>/<folders>/<stem>.<format>
/// for each format, where <root> is the deepest folder that holds every input
/// (a folder given holds its tree, a file its own folder). Inputs of one
/// folder that share a stem keep their extension in their pictures' names
/// (CrankArm.brep.png beside CrankArm.rle.png), as does an input whose
/// picture would otherwise be named like another's; so no two inputs share a
/// picture, and the same inputs get the same names on every run.
class OutputPlan {
public:
    /// Plans request; Error() says why it cannot be met.
    static OutputPlan Make(const OutputRequest& request);

    const std::optional<std::string>& Error() const { return myError; }

    /// The number of inputs.
    std::size_t Size() const { return myEntries.size(); }
    const std::string& Input(std::size_t index) const { return myEntries[index].input; }
    /// The input at index with its pictures.
    RenderJob Job(std::size_t index) const;
    /// True when the pictures are named after their inputs: their folders
    /// are made as they are needed. An output file's folder must exist.
    bool NamedAfterInputs() const { return myOutput.empty(); }

    /// Keeps the inputs of shard `index` of `count` (0 <= index < count):
    /// those whose place in the byte order of the input paths, counted from
    /// 0, leaves `index` when divided by count. Runs over every shard of the
    /// same inputs render each input exactly once, under the same names.
    void KeepShard(unsigned index, unsigned count);

private:
    struct Entry {
        std::string input;
        /// The picture's name keeps the input's extension.
        bool keepsExtension = false;
    };

    /// The input's path below the root.
    std::filesystem::path Relative(const std::string& input) const;

    std::vector<Entry> myEntries;
    std::optional<std::string> myError;
    std::string myOutput;
    std::filesystem::path myFolder;
    std::vector<std::string> myFormats;
    std::filesystem::path myRoot;
    std::filesystem::path myCurrentFolder;
};

} // namespace velmor::render

#endif
