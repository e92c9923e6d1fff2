#include "StdoutSink.h"

#include "../core/TextEncoding.h"

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace tovrin {

StdoutSink::StdoutSink() {
#ifdef _WIN32
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        console_ = handle;
    } else {
        _setmode(_fileno(stdout), _O_BINARY);
    }
#endif
    if (!console_) {
        // Whole blocks pass the C runtime's buffer untouched.
        std::setvbuf(stdout, nullptr, _IOFBF, kBlockBytes);
    }
}

StdoutSink::~StdoutSink() {
    flush();
}

void StdoutSink::flush() {
    drainUtf8();
    std::fflush(stdout);
}

void StdoutSink::writeNarrow(std::string_view bytes) {
    if (console_) {
        writeConsole(fromUtf8(bytes));
        return;
    }
    block_.append(bytes);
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
    if (block_.size() != 0) {
        std::fwrite(block_.view().data(), 1, block_.size(), stdout);
        block_.clear();
    }
}

void StdoutSink::writeConsole([[maybe_unused]] std::u16string_view text) {
#ifdef _WIN32
    // A console shows "\n" as a line break on its own; no conversion needed.
    while (!text.empty()) {
        size_t length = std::min<size_t>(text.size(), 8192);
        // Keep a surrogate pair in one write, so it shows as one character.
        if (length < text.size() && length > 1 && text[length - 1] >= 0xD800 &&
            text[length - 1] <= 0xDBFF) {
            --length;
        }
        const DWORD chunk = static_cast<DWORD>(length);
        DWORD written = 0;
        if (!WriteConsoleW(console_, text.data(), chunk, &written, nullptr) || written == 0) {
            return;
        }
        text.remove_prefix(written);
    }
#endif
}

} // namespace tovrin
