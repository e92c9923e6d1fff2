/*
 * Resolves the file references a model makes and reads those files under the folder policy chosen
 * at construction. Resolve joins a reference to its base. Unless outside files are allowed, it
 * then follows links and refuses any path that is not under the canonical model folder. Read and
 * Exists both go through Resolve, so they agree on which files count. Reading and size checks are
 * left to ReadRegularFile, and failures come back as short phrases from FileErrorText and
 * SizeProblem.
 */
#include "ReferencedFiles.hxx"

#include "RegularFileReading.hxx"

#include <limits>
#include <system_error>

namespace velmor::internal {

namespace {
/// True when path lies in folder or is folder itself (both canonical).
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Walks the folder's components and the path's components in step. The path may go on after
    // the folder ends, which is what puts /m/tex/a.png within /m.
    auto inFolder = folder.begin();
    auto inPath = path.begin();
    for (; inFolder != folder.end(); ++inFolder, ++inPath) {
        // An empty last component comes from a trailing separator: "/m/" iterates as "/", "m", "".
        // Comparing it would make "/m/a" fail.
        if (inFolder->empty() && std::next(inFolder) == folder.end()) {
            break; // a trailing separator
        }
        if (inPath == path.end() || *inPath != *inFolder) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string FileErrorText(const std::error_code& error) {
    // not_a_directory arises when a middle component is a file, such as "a.png/b", and is reported
    // the same way as a missing file.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        return "file not found";
    }
    if (error == std::errc::permission_denied) {
        return "permission denied";
    }
    std::string text = error.message();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

std::optional<std::string> SizeProblem(std::uint64_t size, std::optional<std::uint64_t> bytes,
                                       std::uint64_t maxWhole) {
    // A declared count only needs the file to hold at least that many bytes, and maxWhole does not
    // apply. Size 100 with 120 declared is refused; size 500 with 120 declared passes.
    if (bytes && *bytes > size) {
        return "it holds " + std::to_string(size) + " bytes, fewer than the " +
               std::to_string(*bytes) + " declared";
    }
    if (!bytes && size > maxWhole) {
        return "it holds " + std::to_string(size) + " bytes, more than the " +
               std::to_string(maxWhole) + " read of such a file";
    }
    return std::nullopt;
}

ReferencedFiles::ReferencedFiles(const std::filesystem::path& modelFile, bool allowOutside)
    : myFolder(modelFile.has_parent_path() ? modelFile.parent_path() : std::filesystem::path(".")),
      myAllowOutside(allowOutside) {
    std::error_code error;
    myCanonicalFolder = std::filesystem::canonical(myFolder, error);
    // An empty canonical folder makes Resolve refuse every reference unless outside files are
    // allowed.
    if (error) {
        myCanonicalFolder.clear();
    }
}

std::optional<std::string> ReferencedFiles::Resolve(const std::filesystem::path& base,
                                                    const std::string& reference,
                                                    std::filesystem::path& resolved) const {
    if (reference.empty()) {
        return std::string("an empty reference");
    }
    if (reference.find('\0') != std::string::npos) {
        return std::string("a reference with a NUL character");
    }
    const std::filesystem::path named(reference);
    const std::filesystem::path full = named.is_absolute() ? named : base / named;
    // With outside files allowed, the path is neither made canonical nor checked for existence
    // here; a missing file is reported by the reader instead.
    if (myAllowOutside) {
        resolved = full;
        return std::nullopt;
    }
    std::error_code error;
    // canonical needs the file to exist and resolves ".." and links. So "../x", or a link pointing
    // out of the folder, is judged by where it really lies.
    const std::filesystem::path canonical = std::filesystem::canonical(full, error);
    if (error) {
        return FileErrorText(error);
    }
    if (myCanonicalFolder.empty() || !IsWithin(canonical, myCanonicalFolder)) {
        return std::string("outside the model's folder (references there are read only when "
                           "the read options allow it)");
    }
    resolved = canonical;
    return std::nullopt;
}

std::optional<std::string> ReferencedFiles::Read(const std::filesystem::path& base,
                                                 const std::string& reference,
                                                 std::optional<std::uint64_t> bytes,
                                                 Bytes& out) const {
    std::filesystem::path resolved;
    if (std::optional<std::string> problem = Resolve(base, reference, resolved)) {
        return problem;
    }
    return ReadRegularFile(resolved, bytes, theMaxWholeFileBytes, out);
}

bool ReferencedFiles::Exists(const std::filesystem::path& base,
                             const std::string& reference) const {
    std::filesystem::path resolved;
    if (Resolve(base, reference, resolved)) {
        return false;
    }
    return IsRegularFile(resolved);
}

std::optional<std::string> ReferencedFiles::ReadModel(const std::filesystem::path& path,
                                                      Bytes& out) {
    // The model file gets no folder check and no size cap.
    return ReadRegularFile(path, std::nullopt, std::numeric_limits<std::uint64_t>::max(), out);
}

} // namespace velmor::internal
