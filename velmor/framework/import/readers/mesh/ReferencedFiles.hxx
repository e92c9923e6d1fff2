// The one way the glTF and OBJ readers open files: the model itself and
// every file it refers to (buffers, images, material libraries).
#ifndef VELMOR_IMPORT_REFERENCEDFILES_HXX
#define VELMOR_IMPORT_REFERENCEDFILES_HXX

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

using Bytes = std::vector<unsigned char>;

/// Largest file read whole (an image or a material library): more is refused
/// before anything is allocated.
constexpr std::uint64_t theMaxWholeFileBytes = std::uint64_t(1) << 30;

/// Opens only regular files, without blocking and never the standard input:
/// the type is checked before the file is opened (a FIFO would block, a
/// device such as /dev/zero never ends) and again on what was opened. No
/// more than the size the file had when opened is read, so a file that
/// grows (or a /proc file) cannot make a read run on.
class ReferencedFiles {
public:
    /// References of the model file at modelFile: by default only files
    /// inside the model's folder tree (after following links) are read;
    /// allowOutside lets references name any file.
    ReferencedFiles(const std::filesystem::path& modelFile, bool allowOutside);

    /// The folder relative references of the model file start from.
    const std::filesystem::path& ModelFolder() const { return myFolder; }

    /// Reads the file that reference (a path, relative to base unless
    /// absolute) names: exactly `bytes` bytes when given (the file must hold
    /// at least that many), else the whole file up to theMaxWholeFileBytes.
    /// Empty on success; else why not, a phrase such as "file not found",
    /// "not a regular file", "outside the model's folder".
    std::optional<std::string> Read(const std::filesystem::path& base, const std::string& reference,
                                    std::optional<std::uint64_t> bytes, Bytes& out) const;

    /// True when path names a regular file the policy lets be read (used to
    /// choose between spellings of a reference before reading one).
    bool Exists(const std::filesystem::path& base, const std::string& reference) const;

    /// Reads the model file itself, whole (the importer has checked that it
    /// is a regular file; it is checked again on what is opened).
    static std::optional<std::string> ReadModel(const std::filesystem::path& path, Bytes& out);

private:
    std::optional<std::string> Resolve(const std::filesystem::path& base,
                                       const std::string& reference,
                                       std::filesystem::path& resolved) const;

    std::filesystem::path myFolder;
    /// The model's folder with every link followed; empty when it cannot be
    /// resolved (then only allowOutside lets anything be read).
    std::filesystem::path myCanonicalFolder;
    bool myAllowOutside;
};

} // namespace velmor::internal

#endif
