/*
 * Gathers the model paths of a run from command-line arguments and from a list read from a file or
 * standard input. GatherInputs feeds every argument, then every list entry, to one Gatherer, so
 * all of them share a single set of entered folders keyed by device and inode, and no folder is
 * walked twice. Folders are read whole, filtered to supported, non-hidden names, sorted, and
 * walked depth first. Read problems are recorded as Failures and gathering goes on, except that a
 * list which cannot be opened ends it.
 */
#include "InputList.hxx"

#include "FileNames.hxx"
#include "OwnedFile.hxx"

#include <velmor/ModelData_ModelReader.hxx>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace velmor::render {

namespace fs = std::filesystem;

namespace {
// Traits for Base_UniqueOwner: a null pointer marks no directory, and closedir releases an opened
// one.
struct DirectoryTraits {
    static DIR* Empty() noexcept { return nullptr; }
    static void Close(DIR* directory) noexcept { ::closedir(directory); }
};
using Directory = velmor::internal::Base_UniqueOwner<DIR*, DirectoryTraits>;

class Gatherer {
public:
    explicit Gatherer(GatheredInputs& gathered) : myGathered(gathered) {}

    /// A path given by the user: a folder is walked, anything else is an input.
    void Given(const std::string& path) {
        myGathered.anyGiven = true;
        struct stat status {};
        // stat follows links, so a link to a folder given by the user is walked; a path stat
        // cannot examine, such as a missing one, is added as an input for its read to report.
        if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            myGathered.folders.push_back(path);
            Walk(path, status);
        } else {
            Add(path);
        }
    }

private:
    void Add(const std::string& path) { myGathered.inputs.push_back(path); }

    void Walk(const std::string& folder, const struct stat& status) {
        // insert yields false when this device and inode pair is already in the set.
        if (!myEntered.insert({status.st_dev, status.st_ino}).second) {
            return; // a loop, or a tree seen already through another link
        }
        std::vector<std::string> names;
        {
            // The block closes the directory before recursing, so a deep tree does not keep one
            // handle open per level.
            Directory directory(::opendir(folder.c_str()));
            if (!directory) {
                myGathered.problems.push_back(
                    Failure{Action::Read, ShownName(folder), std::strerror(errno)});
                return;
            }
            // readdir returns null both at the end and on an error; clearing errno first is the
            // only way to tell the two apart.
            errno = 0;
            while (const dirent* entry = ::readdir(directory.Get())) {
                // Skips ".", ".." and hidden names alike.
                if (entry->d_name[0] != '.') {
                    names.emplace_back(entry->d_name);
                }
            }
            // Names read before the error are still walked.
            if (errno != 0) {
                myGathered.problems.push_back(
                    Failure{Action::Read, ShownName(folder), std::strerror(errno)});
            }
        }
        // Plain string comparison orders by bytes, so "B.step" comes before "a.step".
        std::sort(names.begin(), names.end());
        // Avoids a doubled slash: "models/" and "models" both give "models/a.step".
        const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
        for (const std::string& name : names) {
            const std::string path = prefix + name;
            struct stat entry {};
            if (::stat(path.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode)) {
                if (!LinkUpTheTree(folder, path)) {
                    Walk(path, entry);
                }
            } else if (ModelData_ModelReader::IsSupported(FrameworkName(path))) {
                Add(path);
            }
        }
    }

    /// True when path is a link to folder or to a folder that holds it: a
    /// loop, whichever folder the walk started from.
    static bool LinkUpTheTree(const std::string& folder, const std::string& path) {
        struct stat link {};
        // Only a symbolic link can lead back up the tree, so an ordinary subfolder is always
        // walked.
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            return false;
        }
        std::error_code error;
        const fs::path target = fs::canonical(path, error);
        const fs::path here = fs::canonical(folder, error);
        if (error) {
            return false;
        }
        // Prefix test on path components: with here /m/a/b, a target of /m gives true and /m/c
        // gives false; the loop stops at the first mismatch, and only a fully matched target
        // counts.
        auto t = target.begin();
        for (auto h = here.begin(); t != target.end() && h != here.end() && *t == *h; ++t, ++h) {
        }
        return t == target.end();
    }

    GatheredInputs& myGathered;
    std::set<std::pair<dev_t, ino_t>> myEntered;
};

/// Calls take with each non-empty entry of file, entries ending in
/// separator; false when the file could not be read to its end.
template <class Take> bool ReadEntries(std::FILE* file, char separator, Take take) {
    char* raw = nullptr;
    std::size_t capacity = 0;
    // getdelim may reallocate raw; the owner holds raw's address, so the final buffer is freed on
    // every exit.
    const std::unique_ptr<char*, void (*)(char**)> owner(&raw,
                                                         [](char** line) { std::free(*line); });
    errno = 0;
    // getdelim returns -1 both at the end of the file and on an error; ferror below tells them
    // apart.
    for (ssize_t length = 0; (length = ::getdelim(&raw, &capacity, separator, file)) >= 0;) {
        // Built with the length, so the entry is not cut short at an embedded NUL.
        std::string entry(raw, static_cast<std::size_t>(length));
        // The last entry may have no separator at its end.
        if (!entry.empty() && entry.back() == separator) {
            entry.pop_back();
        }
        if (!entry.empty()) {
            take(entry);
        }
    }
    return std::ferror(file) == 0;
}
} // namespace

GatheredInputs GatherInputs(const InputSources& sources, std::FILE* standardInput) {
    GatheredInputs gathered;
    Gatherer gatherer(gathered);
    for (const std::string& argument : sources.arguments) {
        gatherer.Given(argument);
    }
    if (!sources.listFile.empty()) {
        gathered.anyGiven = true;
        // "-" reads standard input, which opened leaves as null so it is never closed here.
        const bool fromInput = sources.listFile == "-";
        OwnedFile opened(fromInput ? nullptr : std::fopen(sources.listFile.c_str(), "rb"));
        std::FILE* list = fromInput ? standardInput : opened.Get();
        const std::string shown = fromInput ? "standard input" : ShownName(sources.listFile);
        if (list == nullptr) {
            // errno still holds why fopen failed.
            gathered.problems.push_back(Failure{Action::Read, shown, std::strerror(errno)});
            return gathered;
        }
        const bool whole =
            ReadEntries(list, sources.nulSeparated ? '\0' : '\n',
                        [&gatherer](const std::string& entry) { gatherer.Given(entry); });
        if (!whole) {
            gathered.problems.push_back(Failure{Action::Read, shown, std::strerror(errno)});
        }
    }
    return gathered;
}

} // namespace velmor::render
