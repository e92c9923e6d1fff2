/*
 * Gives the simulator whole-file reads and all-or-nothing writes of the database file on both
 * Windows and POSIX systems. Small scope-bound wrappers close the OS handle or descriptor on every
 * return path. Helper functions turn the last OS error into the message carried back to the
 * caller. replaceFileAtomically refuses read-only targets, writes and flushes a sibling ".saving"
 * file, renames it over the target, and deletes the temporary whenever a step fails.
 */
#include "FileStore.h"

#include "Utf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nvsim {

namespace {

#ifdef _WIN32
std::wstring widePath(const std::string& path) {
    // Invalid UTF-8 yields an empty path, so the open that follows fails and its OS error is what
    // the caller sees.
    const auto wide = utf8ToUtf16(path).value_or(u"");
    return std::wstring(wide.begin(), wide.end());
}

std::string lastErrorText(const std::string& what) {
    return what + " failed (Windows error " + std::to_string(GetLastError()) + ")";
}

// Owns one handle; copying is deleted so the handle is closed exactly once, when its owner leaves
// scope.
struct FileHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    explicit FileHandle(HANDLE h) : handle(h) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
};
#else
std::string errnoText(const char* what) {
    return std::string(what) + " failed: " + std::strerror(errno);
}

// Uses the same ownership rule for a POSIX descriptor, where -1 means none.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int f) : fd(f) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};
#endif

} // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::string& error) {
#ifdef _WIN32
    FileHandle file(CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        error = lastErrorText("opening the file");
        return std::nullopt;
    }
    std::string contents;
    char buffer[1 << 16];
    DWORD got = 0;
    // Reads in 64 KiB pieces until ReadFile reports zero bytes at end of file.
    while (ReadFile(file.handle, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        contents.append(buffer, got);
    }
    return contents;
#else
    // O_CLOEXEC keeps the descriptor from passing into child processes the host starts.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        error = errnoText("opening the file");
        return std::nullopt;
    }
    std::string contents;
    char buffer[1 << 16];
    for (;;) {
        const auto got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            // A read interrupted by a signal is retried rather than reported as a failure.
            if (errno == EINTR) {
                continue;
            }
            error = errnoText("reading the file");
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<size_t>(got));
    }
    return contents;
#endif
}

FileResult replaceFileAtomically(const std::string& path, const std::string& contents) {
    // The temporary sits in the same directory as the target, so the final rename stays within one
    // file system.
    const std::string temporary = path + ".saving";
#ifdef _WIN32
    const auto target = widePath(path);
    const auto attributes = GetFileAttributesW(target.c_str());
    // A missing target gives INVALID_FILE_ATTRIBUTES and is not refused; the move below then
    // creates it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return {false, true, "the database file is read-only"};
    }
    const auto temp = widePath(temporary);
    {
        FileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            return {false, false, lastErrorText("creating " + temporary)};
        }
        size_t written = 0;
        while (written < contents.size()) {
            // WriteFile takes a DWORD length, so the data goes out in pieces of at most 1 MiB; a
            // 3.5 MiB file takes four calls.
            const auto chunk =
                static_cast<DWORD>(std::min<size_t>(contents.size() - written, 1u << 20));
            DWORD done = 0;
            if (!WriteFile(file.handle, contents.data() + written, chunk, &done, nullptr)) {
                const auto error = lastErrorText("writing " + temporary);
                DeleteFileW(temp.c_str());
                return {false, false, error};
            }
            written += done;
        }
        // Flushing before the move means the renamed file already has all its bytes on disk.
        if (!FlushFileBuffers(file.handle)) {
            const auto error = lastErrorText("flushing " + temporary);
            DeleteFileW(temp.c_str());
            return {false, false, error};
        }
    }
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move itself is on disk.
    if (!MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const auto error = lastErrorText("replacing the database file");
        DeleteFileW(temp.c_str());
        return {false, false, error};
    }
    return {true, false, {}};
#else
    // A failing stat, as for a missing file, is not a refusal; the rename below then creates the
    // file.
    struct stat info {};
    // Checked by mode bits rather than access(): a privileged user may write
    // anything, but a file marked read-only must stay as it is.
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return {false, true, "the database file is read-only"};
    }
    {
        // O_TRUNC overwrites any temporary left behind by an earlier failed save.
        FileDescriptor file(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (file.fd < 0) {
            return {false, false, errnoText(("creating " + temporary).c_str())};
        }
        size_t written = 0;
        while (written < contents.size()) {
            const auto done =
                ::write(file.fd, contents.data() + written, contents.size() - written);
            if (done < 0) {
                if (errno == EINTR) {
                    continue;
                }
                const auto error = errnoText(("writing " + temporary).c_str());
                ::unlink(temporary.c_str());
                return {false, false, error};
            }
            written += static_cast<size_t>(done);
        }
        if (::fsync(file.fd) != 0) {
            const auto error = errnoText(("flushing " + temporary).c_str());
            ::unlink(temporary.c_str());
            return {false, false, error};
        }
    }
    // rename replaces the target in one step, so readers see either the old file or the new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const auto error = errnoText("replacing the database file");
        ::unlink(temporary.c_str());
        return {false, false, error};
    }
    return {true, false, {}};
#endif
}

} // namespace nvsim
