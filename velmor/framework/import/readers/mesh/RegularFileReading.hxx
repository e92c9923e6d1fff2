// Reading a regular file without blocking and never the standard input:
// one implementation per operating system.
#ifndef VELMOR_IMPORT_REGULARFILEREADING_HXX
#define VELMOR_IMPORT_REGULARFILEREADING_HXX

#include "ReferencedFiles.hxx"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace velmor::internal {

/// Reads the regular file at path: exactly `bytes` bytes when given (the
/// file must hold at least that many), else the whole file when it holds
/// at most maxWhole bytes. Empty on success; else why not ("not a regular
/// file", "it is the standard input", "file not found", ...).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           std::optional<std::uint64_t> bytes,
                                           std::uint64_t maxWhole, Bytes& out);

/// Why a file of size bytes cannot be read as asked (exactly `bytes`
/// bytes, or whole when it holds at most maxWhole), or nothing.
std::optional<std::string> SizeProblem(std::uint64_t size, std::optional<std::uint64_t> bytes,
                                       std::uint64_t maxWhole);

/// True when path names a regular file (links followed).
bool IsRegularFile(const std::filesystem::path& path);

/// A file error as a phrase: "file not found", "permission denied", or the
/// system's text in lower case.
std::string FileErrorText(const std::error_code& error);

} // namespace velmor::internal

#endif
