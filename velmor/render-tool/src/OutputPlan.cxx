#include "OutputPlan.hxx"

#include "Messages.hxx"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_set>

namespace velmor::render {

namespace fs = std::filesystem;

namespace {
/// input made absolute (from folder) and normal, without a trailing slash.
std::string NormalText(const std::string& input, const fs::path& folder) {
    const fs::path path(input);
    fs::path normal = (path.is_absolute() ? path : folder / path).lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path();
    }
    return normal.native();
}

/// The deepest folder that holds both absolute, normal folders.
std::string CommonFolder(const std::string& a, const std::string& b) {
    std::size_t same = 0;
    while (same < a.size() && same < b.size() && a[same] == b[same]) {
        ++same;
    }
    const auto boundary = [](const std::string& path, std::size_t at) {
        return at == path.size() || path[at] == '/';
    };
    if (boundary(a, same) && boundary(b, same)) {
        return a.substr(0, same);
    }
    const std::size_t slash = a.rfind('/', same == 0 ? 0 : same - 1);
    return slash == 0 || slash == std::string::npos ? std::string("/") : a.substr(0, slash);
}

/// The folder of an absolute, normal path ("/" for one at the top).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

/// An absolute, normal path below root, as a path relative to it.
std::string RelativeText(const std::string& path, const std::string& root) {
    const std::size_t skip = root == "/" ? 1 : root.size() + 1;
    return path.size() > skip ? path.substr(skip) : std::string();
}

/// What a picture of the input at relative path is named before its format,
/// with the folder it goes in: "sub/part" or, keeping the extension,
/// "sub/part.step".
std::string PictureStem(const std::string& relative, bool keepsExtension) {
    const std::size_t slash = relative.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? relative : relative.substr(slash + 1);
    return folder + (keepsExtension ? file : fs::path(file).stem().native());
}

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

OutputPlan OutputPlan::Make(OutputRequest request) {
    OutputPlan plan;
    std::error_code error;
    plan.myCurrentFolder = fs::current_path(error);
    plan.myFolder = fs::path(request.outputDirectory);
    plan.myFormats = DistinctFormats(request.formats);
    // A file named twice the same way is one input. The planning's own
    // memory (a normal path a input) goes when it is done.
    std::vector<std::string> normal;
    {
        std::unordered_set<std::string_view> seen;
        normal.reserve(request.inputs.size());
        plan.myEntries.reserve(request.inputs.size());
        for (std::string& input : request.inputs) {
            std::string path = NormalText(input, plan.myCurrentFolder);
            normal.push_back(std::move(path));
            if (seen.insert(normal.back()).second) {
                plan.myEntries.push_back(Entry{std::move(input), false});
            } else {
                normal.pop_back();
            }
        }
        request.inputs.clear();
        request.inputs.shrink_to_fit();
    }
    if (!request.output.empty() && plan.myEntries.size() != 1) {
        plan.myError = OutputForSeveralInputsSentence(plan.myEntries.size());
        plan.myEntries.clear();
        return plan;
    }
    plan.myOutput = request.output;
    if (!plan.myOutput.empty() || plan.myEntries.empty()) {
        return plan;
    }

    // The root: the deepest folder holding every folder given and every
    // input's folder.
    std::string root;
    const auto hold = [&root](const std::string& folder) {
        root = root.empty() ? folder : CommonFolder(root, folder);
    };
    for (const std::string& folder : request.folders) {
        hold(NormalText(folder, plan.myCurrentFolder));
    }
    for (const std::string& path : normal) {
        hold(FolderOf(path));
    }
    plan.myRoot = root;
    for (std::string& path : normal) {
        path = RelativeText(path, root);
    }

    // Names that would be shared keep their extension, until none is: the
    // names are sorted, so equal ones lie side by side.
    std::vector<std::uint32_t> order(normal.size());
    std::iota(order.begin(), order.end(), 0u);
    for (bool collided = true; collided;) {
        collided = false;
        std::vector<std::string> names(normal.size());
        for (std::size_t i = 0; i < normal.size(); ++i) {
            names[i] = PictureStem(normal[i], plan.myEntries[i].keepsExtension);
        }
        std::sort(order.begin(), order.end(),
                  [&names](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
        for (std::size_t at = 1; at < order.size(); ++at) {
            if (names[order[at]] != names[order[at - 1]]) {
                continue;
            }
            for (const std::uint32_t i : {order[at - 1], order[at]}) {
                collided = collided || !plan.myEntries[i].keepsExtension;
                plan.myEntries[i].keepsExtension = true;
            }
        }
    }
    return plan;
}

RenderJob OutputPlan::Job(std::size_t index) const {
    const Entry& entry = myEntries[index];
    RenderJob job{entry.input, {}};
    if (!myOutput.empty()) {
        job.outputs.push_back(myOutput);
        return job;
    }
    const std::string stem = PictureStem(
        RelativeText(NormalText(entry.input, myCurrentFolder), myRoot), entry.keepsExtension);
    for (const std::string& format : myFormats) {
        job.outputs.push_back((myFolder / (stem + "." + format)).native());
    }
    return job;
}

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
