/*
 * Sends the program's output either to a Windows console as UTF-16 or to a stream as UTF-8 in
 * blocks, and remembers the first failure. The constructor picks the mode once: a handle that
 * answers GetConsoleMode becomes console_; otherwise the stream is put in binary mode and given a
 * kBlockBytes buffer. Narrow and wide text is collected in block_, and drainUtf8 passes it to
 * fwrite once it reaches kBlockBytes; ToolOutput can also format straight into block_ through
 * utf8Buffer and then call drainUtf8. After fail has recorded a reason, block_ is still emptied
 * but no longer written, so the stream holds an unbroken beginning of the output. The last partial
 * block reaches the stream only through finish, flush or the destructor.
 */
#include "StdoutSink.h"

#include "../core/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace tovrin {

namespace {

// The C runtime's text for the error of a failed stream call.
std::string streamError(int error) {
    // When the failing call left errno at 0, the runtime has no text to give, so a fixed phrase is
    // used.
    return error != 0 ? std::strerror(error) : "the write failed";
}

#ifdef _WIN32
std::string windowsError(DWORD error) {
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, text, sizeof text, nullptr);
    // Trims the line break, trailing spaces and final dot from the system message so that it fits
    // inside "cannot write to standard output: %s\n".
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' ||
                          text[length - 1] == ' ' || text[length - 1] == '.')) {
        --length;
    }
    if (length == 0) {
        // A length of 0 means the lookup failed, or nothing was left after trimming, so the
        // numeric code is shown instead.
        return "Windows error " + std::to_string(error);
    }
    return std::string(text, length);
}
#endif

} // namespace

StdoutSink::StdoutSink(std::FILE* file) : file_(file) {
#ifdef _WIN32
    const intptr_t osHandle = _get_osfhandle(_fileno(file_));
    HANDLE handle = reinterpret_cast<HANDLE>(osHandle);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so a pipe or a file falls through to the
    // byte path; -1 is what _get_osfhandle returns when the descriptor has no handle.
    if (osHandle != -1 && handle != nullptr && GetConsoleMode(handle, &mode)) {
        console_ = handle;
    } else {
        // Binary mode stops the runtime from turning "\n" into "\r\n" in piped or redirected
        // output.
        _setmode(_fileno(file_), _O_BINARY);
    }
#endif
    // setvbuf must come before any input or output on the stream, which holds because the
    // constructor runs before the first write.
    if (!console_) {
        // Whole blocks pass the C runtime's buffer untouched.
        std::setvbuf(file_, nullptr, _IOFBF, kBlockBytes);
    }
}

StdoutSink::~StdoutSink() {
    // Runs on the way out of an exception as well; a failure found here is stored in failure_ but
    // no one reads it.
    flush();
}

void StdoutSink::flush() {
    drainUtf8();
    // After a failure, fflush is skipped so that failure_ keeps the first reason.
    if (failure_.empty() && std::fflush(file_) != 0) {
        fail(streamError(errno));
    }
}

bool StdoutSink::finish() {
    flush();
    return failure_.empty();
}

void StdoutSink::fail(std::string reason) {
    if (failure_.empty()) {
        failure_ = std::move(reason);
    }
}

void StdoutSink::writeNarrow(std::string_view bytes) {
    if (console_) {
        // Console text is converted and written at once, with no buffering.
        writeConsole(fromUtf8(bytes));
        return;
    }
    block_.append(bytes);
    // A single append can push block_ past kBlockBytes; it is drained whole.
    if (block_.size() >= kBlockBytes) {
        drainUtf8();
    }
}

void StdoutSink::writeWide(std::u16string_view text) {
    if (console_) {
        writeConsole(text);
        return;
    }
    appendUtf8(block_, text);
    if (block_.size() >= kBlockBytes) {
        drainUtf8();
    }
}

OutputSink::Utf8Buffer StdoutSink::utf8Buffer() {
    if (console_) {
        return {}; // the console takes UTF-16
    }
    return {&block_, kBlockBytes};
}

void StdoutSink::drainUtf8() {
    if (block_.size() == 0) {
        return;
    }
    if (failure_.empty()) {
        // errno is cleared so that a short write which sets no error is reported as "the write
        // failed".
        errno = 0;
        if (std::fwrite(block_.view().data(), 1, block_.size(), file_) != block_.size()) {
            fail(streamError(errno));
        }
    }
    // block_ is emptied even after a failure so that it does not keep growing.
    block_.clear();
}

void StdoutSink::writeConsole([[maybe_unused]] std::u16string_view text) {
#ifdef _WIN32
    // A console shows "\n" as a line break on its own; no conversion needed.
    while (!text.empty() && failure_.empty()) {
        size_t length = std::min<size_t>(text.size(), 8192);
        // Keep a surrogate pair in one write, so it shows as one character.
        if (length < text.size() && length > 1 && text[length - 1] >= 0xD800 &&
            text[length - 1] <= 0xDBFF) {
            --length;
        }
        const DWORD chunk = static_cast<DWORD>(length);
        DWORD written = 0;
        if (!WriteConsoleW(console_, text.data(), chunk, &written, nullptr)) {
            fail(windowsError(GetLastError()));
        } else if (written == 0) {
            fail("the console took no text");
        } else {
            // WriteConsoleW may take fewer units than it was given; the rest goes in the next
            // pass.
            text.remove_prefix(written);
        }
    }
#endif
}

} // namespace tovrin
