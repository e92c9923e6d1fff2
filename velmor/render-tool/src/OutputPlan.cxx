/*
 * Turns an OutputRequest into a list of inputs and a rule for naming each input's pictures. Make
 * normalizes each input against the current folder and drops repeats. When there is no single
 * output file, it finds the root folder and sets each entry's keepsExtension flag over all inputs.
 * Job later rebuilds an input's path below that stored root from the stored current folder, so its
 * names match what Make checked. KeepShard only drops entries, so the flags and root stay as they
 * were worked out over every input.
 */
#include "OutputPlan.hxx"

#include "Messages.hxx"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace velmor::render {

namespace fs = std::filesystem;

namespace {
/// path made absolute (from folder) and normal, without a trailing slash.
fs::path Normal(const fs::path& path, const fs::path& folder) {
    // lexically_normal resolves "." and ".." as text, without reading the disk. It leaves "a/b/"
    // with an empty filename, which the parent_path step turns into "a/b"; a root such as "/" has
    // no relative path and stays as it is.
    fs::path normal = (path.is_absolute() ? path : folder / path).lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

/// The deepest folder that holds both.
fs::path CommonFolder(const fs::path& a, const fs::path& b) {
    fs::path common;
    // Compares element by element: /m/x/a and /m/y give /m, and paths with different roots give an
    // empty path.
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end() && *i == *j; ++i, ++j) {
        common /= *i;
    }
    return common;
}

// Strips one leading dot and keeps the first of each repeat in given order, so {".png", "png",
// "jpg"} gives {"png", "jpg"}; the comparison is case-sensitive.
std::vector<std::string> DistinctFormats(const std::vector<std::string>& given) {
    std::vector<std::string> formats;
    for (std::string format : given) {
        if (!format.empty() && format.front() == '.') {
            format.erase(0, 1);
        }
        if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
            formats.push_back(format);
        }
    }
    return formats;
}
} // namespace

OutputPlan OutputPlan::Make(const OutputRequest& request) {
    OutputPlan plan;
    std::error_code error;
    // The error_code overload gives an empty path instead of throwing, and relative inputs are
    // then normalized as given.
    plan.myCurrentFolder = fs::current_path(error);
    // A file named twice the same way is one input.
    std::vector<fs::path> normal;
    {
        std::unordered_set<std::string> seen;
        for (const std::string& input : request.inputs) {
            fs::path path = Normal(input, plan.myCurrentFolder);
            // The key is the normalized path, while the entry keeps the first spelling given;
            // normal stays index-aligned with myEntries.
            if (seen.insert(path.native()).second) {
                plan.myEntries.push_back(Entry{input, false});
                normal.push_back(std::move(path));
            }
        }
    }
    // Counted after repeats are dropped, so one file named twice with an output file is accepted,
    // while zero inputs are not.
    if (!request.output.empty() && plan.myEntries.size() != 1) {
        plan.myError = OutputForSeveralInputsSentence(plan.myEntries.size());
        plan.myEntries.clear();
        return plan;
    }
    plan.myOutput = request.output;
    plan.myFolder = fs::path(request.outputDirectory);
    plan.myFormats = DistinctFormats(request.formats);
    // With an output file or no inputs there is no root or name collision to work out.
    if (!plan.myOutput.empty() || plan.myEntries.empty()) {
        return plan;
    }

    // The root: the deepest folder holding every folder given and every
    // input's folder.
    std::optional<fs::path> root;
    const auto hold = [&root](const fs::path& folder) {
        root = root ? CommonFolder(*root, folder) : folder;
    };
    for (const std::string& folder : request.folders) {
        hold(Normal(folder, plan.myCurrentFolder));
    }
    for (const fs::path& path : normal) {
        hold(path.parent_path());
    }
    // Set here because myEntries is non-empty, so at least one parent folder was held.
    plan.myRoot = *root;
    for (fs::path& path : normal) {
        path = path.lexically_relative(plan.myRoot);
    }

    // Names that would be shared keep their extension, until none is.
    for (bool collided = true; collided;) {
        collided = false;
        std::unordered_map<std::string, std::vector<std::size_t>> byName;
        for (std::size_t i = 0; i < normal.size(); ++i) {
            const fs::path& path = normal[i];
            const fs::path name = plan.myEntries[i].keepsExtension ? path.filename() : path.stem();
            byName[(path.parent_path() / name).native()].push_back(i);
        }
        for (const auto& [name, holders] : byName) {
            if (holders.size() < 2) {
                continue;
            }
            for (const std::size_t i : holders) {
                // Another pass runs only when a flag actually flips.
                collided = collided || !plan.myEntries[i].keepsExtension;
                plan.myEntries[i].keepsExtension = true;
            }
        }
    }
    return plan;
}

// Uses the current folder saved by Make, not the one at call time.
fs::path OutputPlan::Relative(const std::string& input) const {
    return Normal(input, myCurrentFolder).lexically_relative(myRoot);
}

// Example: root /m, input /m/a/X.step, folder out, formats png and jpg gives out/a/X.png and
// out/a/X.jpg; an empty folder gives paths relative to the current folder.
RenderJob OutputPlan::Job(std::size_t index) const {
    const Entry& entry = myEntries[index];
    RenderJob job{entry.input, {}};
    if (!myOutput.empty()) {
        job.outputs.push_back(myOutput);
        return job;
    }
    const fs::path relative = Relative(entry.input);
    const fs::path folder = myFolder / relative.parent_path();
    const std::string name =
        (entry.keepsExtension ? relative.filename() : relative.stem()).native();
    for (const std::string& format : myFormats) {
        job.outputs.push_back((folder / (name + "." + format)).native());
    }
    return job;
}

// Stable-sorts indices by the input strings' bytes, marks every count-th from index, and keeps the
// marked entries in their original order. Example: inputs c, a, b with index 1 and count 2 sort to
// a, b, c, so only b stays. An index at or past Size() keeps nothing.
void OutputPlan::KeepShard(unsigned index, unsigned count) {
    std::vector<std::size_t> byPath(myEntries.size());
    std::iota(byPath.begin(), byPath.end(), std::size_t{0});
    std::stable_sort(byPath.begin(), byPath.end(), [this](std::size_t a, std::size_t b) {
        return myEntries[a].input < myEntries[b].input;
    });
    std::vector<bool> kept(myEntries.size(), false);
    for (std::size_t place = index; place < byPath.size(); place += count) {
        kept[byPath[place]] = true;
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < myEntries.size(); ++i) {
        if (kept[i]) {
            entries.push_back(std::move(myEntries[i]));
        }
    }
    myEntries = std::move(entries);
}

} // namespace velmor::render
