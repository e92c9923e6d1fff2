// Standard output of the real program. On a console, text goes through
// WriteConsoleW as UTF-16, so every name shows whatever the code page. On a
// pipe or file, it is written as UTF-8 bytes in binary mode: "\n" stays one
// byte and no name is cut short by the C runtime's default locale. There the
// output formats straight into a block of the sink's, handed to the C
// runtime whole once it holds kBlockBytes.
//
// Every hand-over is checked. After the first failed write (a full disk, a
// closed pipe) nothing more is written, so what arrived is the output's
// beginning without holes; finish() tells whether everything arrived.
#pragma once

#include "../core/OutputSink.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace tovrin {

class StdoutSink : public OutputSink {
public:
    // `file` is standard output in the program; tests pass other streams.
    explicit StdoutSink(std::FILE* file = stdout);
    ~StdoutSink() override;
    StdoutSink(const StdoutSink&) = delete;
    StdoutSink& operator=(const StdoutSink&) = delete;

    static constexpr size_t kBlockBytes = size_t{1} << 16;

    void writeNarrow(std::string_view bytes) override;
    void writeWide(std::u16string_view text) override;
    Utf8Buffer utf8Buffer() override;
    void drainUtf8() override;
    void flush();

    // Hands on the rest and flushes; true when every write arrived.
    bool finish();
    // Why the first failed write failed; empty while none has.
    const std::string& failure() const { return failure_; }

private:
    void writeConsole(std::u16string_view text);
    void fail(std::string reason);

    std::FILE* file_;
    void* console_ = nullptr; // console handle, or null for a pipe or file
    OutputBuffer block_;      // UTF-8 not yet handed to the C runtime
    std::string failure_;
};

} // namespace tovrin
